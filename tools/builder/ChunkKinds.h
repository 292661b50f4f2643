// The chunks the builder knows, in the order they are written. Each kind
// writes its chunk from the description and verifies a chunk of its tag in
// an existing file. A new kind is one file with its `ChunkKind` and one line
// in the table of ChunkKinds.cpp; the other kinds do not change.
#pragma once

#include "builder/BuildContext.h"
#include "builder/FormImage.h"
#include "builder/FormVerifier.h"

struct ChunkKind {
    const char* tag;
    void (*write)(FormImage& image, BuildContext& context);
    void (*verify)(FormVerifier& verifier, const ChunkSpan& chunk);
};

// The table, in file order; ends with a null tag.
extern const ChunkKind* const g_ChunkKinds[];

const ChunkKind* ChunkKind_Find(const char* tag);

extern const ChunkKind g_ChunkGEN8;
extern const ChunkKind g_ChunkOPTN;
extern const ChunkKind g_ChunkLANG;
extern const ChunkKind g_ChunkEXTN;
extern const ChunkKind g_ChunkSOND;
extern const ChunkKind g_ChunkAGRP;
extern const ChunkKind g_ChunkSPRT;
extern const ChunkKind g_ChunkBGND;
extern const ChunkKind g_ChunkPATH;
extern const ChunkKind g_ChunkSCPT;
extern const ChunkKind g_ChunkFONT;
extern const ChunkKind g_ChunkTMLN;
extern const ChunkKind g_ChunkGLOB;
extern const ChunkKind g_ChunkSHDR;
extern const ChunkKind g_ChunkOBJT;
extern const ChunkKind g_ChunkROOM;
extern const ChunkKind g_ChunkCODE;
extern const ChunkKind g_ChunkVARI;
extern const ChunkKind g_ChunkFUNC;
extern const ChunkKind g_ChunkSTRG;
extern const ChunkKind g_ChunkTPAG;
extern const ChunkKind g_ChunkTXTR;
extern const ChunkKind g_ChunkAUDO;

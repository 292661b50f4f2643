#include "builder/ChunkKinds.h"

#include <cstring>

// The runtime reads OPTN before the audio chunks (its audio-engine choice
// decides their readers), TPAG before TXTR, and SCPT before FUNC (calls of
// scripts are bound by their names); GEN8 always comes first and AUDO, the
// sample data, last.
const ChunkKind* const g_ChunkKinds[] = {
    &g_ChunkGEN8, &g_ChunkOPTN, &g_ChunkLANG, &g_ChunkEXTN, &g_ChunkSOND, &g_ChunkAGRP, &g_ChunkSPRT,
    &g_ChunkBGND, &g_ChunkPATH, &g_ChunkSCPT, &g_ChunkGLOB, &g_ChunkSHDR, &g_ChunkFONT, &g_ChunkTMLN,
    &g_ChunkOBJT, &g_ChunkROOM, &g_ChunkCODE, &g_ChunkVARI, &g_ChunkFUNC, &g_ChunkTPAG, &g_ChunkSTRG,
    &g_ChunkTXTR, &g_ChunkAUDO, nullptr,
};

const ChunkKind* ChunkKind_Find(const char* tag) {
    for (const ChunkKind* const* k = g_ChunkKinds; *k; ++k)
        if (std::memcmp((*k)->tag, tag, 4) == 0) return *k;
    return nullptr;
}

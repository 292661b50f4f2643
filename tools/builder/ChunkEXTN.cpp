// EXTN: extension packages, each with files, each with functions.
#include "builder/ChunkKinds.h"

namespace {
void Write(FormImage& f, BuildContext& c) {
    const auto& packages = c.desc.extensions;
    f.BeginChunk("EXTN");
    f.U32(static_cast<uint32_t>(packages.size()));
    std::vector<uint32_t> packageSlots;
    for (size_t i = 0; i < packages.size(); ++i) packageSlots.push_back(f.Reserve());
    for (size_t i = 0; i < packages.size(); ++i) {
        const ExtensionDesc& p = packages[i];
        f.PatchHere(packageSlots[i]);
        f.String(p.name);
        f.String(p.text1);
        f.String(p.text2);
        f.U32(static_cast<uint32_t>(p.files.size()));
        std::vector<uint32_t> fileSlots;
        for (size_t j = 0; j < p.files.size(); ++j) fileSlots.push_back(f.Reserve());
        for (size_t j = 0; j < p.files.size(); ++j) {
            const ExtensionFileDesc& file = p.files[j];
            f.PatchHere(fileSlots[j]);
            f.String(file.name);
            f.String(file.finalName);
            f.String(file.initName);
            f.U32(file.kind);
            f.U32(static_cast<uint32_t>(file.functions.size()));
            std::vector<uint32_t> functionSlots;
            for (size_t k = 0; k < file.functions.size(); ++k) functionSlots.push_back(f.Reserve());
            for (size_t k = 0; k < file.functions.size(); ++k) {
                const ExtensionFunctionDesc& fn = file.functions[k];
                f.PatchHere(functionSlots[k]);
                f.String(fn.name);
                f.U32(fn.id);
                f.U32(fn.returnType);
                f.U32(fn.callKind);
                f.String(fn.externalName.empty() ? fn.name : fn.externalName);
                f.U32(static_cast<uint32_t>(fn.argumentTypes.size()));
                for (uint32_t t : fn.argumentTypes) f.U32(t);
            }
        }
    }
    f.EndChunk();
}

void Verify(FormVerifier& v, const ChunkSpan& c) {
    std::vector<uint32_t> packages, files, functions;
    if (!v.List(c.body, c, "package list", packages)) return;
    for (uint32_t p : packages) {
        if (p == 0) continue;
        if (!v.InChunk(p, 16, c, "package record")) continue;
        v.StringField(p, c, "package name");
        v.StringField(p + 4, c, "package text");
        v.StringField(p + 8, c, "package text");
        if (!v.List(p + 12, c, "file list", files)) continue;
        for (uint32_t fi : files) {
            if (fi == 0) continue;
            if (!v.InChunk(fi, 20, c, "extension file record")) continue;
            v.StringField(fi, c, "extension file name");
            v.StringField(fi + 4, c, "finalisation name");
            v.StringField(fi + 8, c, "initialisation name");
            if (!v.List(fi + 16, c, "function list", functions)) continue;
            for (uint32_t fn : functions) {
                if (!v.InChunk(fn, 24, c, "extension function record")) continue;
                v.StringField(fn, c, "function name");
                v.StringField(fn + 16, c, "external name");
                uint32_t args;
                if (v.ReadU32(fn + 20, args, c, "argument count"))
                    v.InChunk(fn + 24ull, args * 4ull, c, "argument types");
            }
        }
    }
}
}  // namespace

const ChunkKind g_ChunkEXTN = {"EXTN", Write, Verify};

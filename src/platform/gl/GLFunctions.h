// OpenGL 3.3 core entry points, loaded through the window's context.
#pragma once

#include <GL/glcorearb.h>

#define MARROWEN_GL_FUNCTIONS(X)                                                      \
    X(PFNGLGETSTRINGPROC, glGetString)                                                \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                            \
    X(PFNGLGETERRORPROC, glGetError)                                                  \
    X(PFNGLENABLEPROC, glEnable)                                                      \
    X(PFNGLDISABLEPROC, glDisable)                                                    \
    X(PFNGLVIEWPORTPROC, glViewport)                                                  \
    X(PFNGLSCISSORPROC, glScissor)                                                    \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                              \
    X(PFNGLCLEARDEPTHPROC, glClearDepth)                                              \
    X(PFNGLCLEARSTENCILPROC, glClearStencil)                                          \
    X(PFNGLCLEARPROC, glClear)                                                        \
    X(PFNGLCOLORMASKPROC, glColorMask)                                                \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                                \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                \
    X(PFNGLSTENCILMASKPROC, glStencilMask)                                            \
    X(PFNGLSTENCILFUNCPROC, glStencilFunc)                                            \
    X(PFNGLSTENCILOPPROC, glStencilOp)                                                \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                                \
    X(PFNGLCULLFACEPROC, glCullFace)                                                  \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                                \
    X(PFNGLPOLYGONMODEPROC, glPolygonMode)                                            \
    X(PFNGLPROVOKINGVERTEXPROC, glProvokingVertex)                                    \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                            \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                              \
    X(PFNGLFINISHPROC, glFinish)                                                      \
    X(PFNGLFLUSHPROC, glFlush)                                                        \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                            \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                      \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                            \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                        \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                              \
    X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                        \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                        \
    X(PFNGLGENSAMPLERSPROC, glGenSamplers)                                            \
    X(PFNGLDELETESAMPLERSPROC, glDeleteSamplers)                                      \
    X(PFNGLBINDSAMPLERPROC, glBindSampler)                                            \
    X(PFNGLSAMPLERPARAMETERIPROC, glSamplerParameteri)                                \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                    \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                              \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                    \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                          \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                    \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                      \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                                    \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                  \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                            \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                  \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                            \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                              \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                        \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                              \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                              \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                        \
    X(PFNGLMAPBUFFERRANGEPROC, glMapBufferRange)                                      \
    X(PFNGLUNMAPBUFFERPROC, glUnmapBuffer)                                            \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                    \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                              \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                    \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                    \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)                  \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                            \
    X(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f)                                      \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                              \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                          \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                          \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                        \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                            \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                  \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                          \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                        \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                          \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                              \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                            \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                          \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                        \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                              \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                              \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                                \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                                \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                                \
    X(PFNGLUNIFORM4IPROC, glUniform4i)                                                \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                                  \
    X(PFNGLGETACTIVEUNIFORMPROC, glGetActiveUniform)                                  \
    X(PFNGLUNIFORM1FVPROC, glUniform1fv)                                              \
    X(PFNGLUNIFORM2FVPROC, glUniform2fv)                                              \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                              \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                              \
    X(PFNGLGETSTRINGIPROC, glGetStringi)                                              \
    X(PFNGLUNIFORM1IVPROC, glUniform1iv)                                              \
    X(PFNGLUNIFORM2IVPROC, glUniform2iv)                                              \
    X(PFNGLUNIFORM3IVPROC, glUniform3iv)                                              \
    X(PFNGLUNIFORM4IVPROC, glUniform4iv)                                              \
    X(PFNGLUNIFORMMATRIX2FVPROC, glUniformMatrix2fv)                                  \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                                  \
    X(PFNGLUNIFORMMATRIX2X3FVPROC, glUniformMatrix2x3fv)                              \
    X(PFNGLUNIFORMMATRIX3X2FVPROC, glUniformMatrix3x2fv)                              \
    X(PFNGLUNIFORMMATRIX2X4FVPROC, glUniformMatrix2x4fv)                              \
    X(PFNGLUNIFORMMATRIX4X2FVPROC, glUniformMatrix4x2fv)                              \
    X(PFNGLUNIFORMMATRIX3X4FVPROC, glUniformMatrix3x4fv)                              \
    X(PFNGLUNIFORMMATRIX4X3FVPROC, glUniformMatrix4x3fv)                              \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                                              \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                                \
    X(PFNGLGETBOOLEANVPROC, glGetBooleanv)                                            \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, glGetFramebufferAttachmentParameteriv)

struct GLFunctions {
#define MARROWEN_GL_MEMBER(type, name) type name;
    MARROWEN_GL_FUNCTIONS(MARROWEN_GL_MEMBER)
#undef MARROWEN_GL_MEMBER
    PFNGLCLIPCONTROLPROC glClipControl;  // null where the driver lacks it
    PFNGLGETPROGRAMRESOURCEIVPROC glGetProgramResourceiv;  // likewise
};

// Resolves every entry point with `lookup`; false when one is missing.
bool GLFunctions_Load(GLFunctions* gl, void* (*lookup)(const char*));

// The handlers of the debugger's data commands: each reads its arguments
// from the request at its position and appends its payload to the reply.
// Counts and indices that come as u32 are used as signed numbers: a count
// of 2^31 or more counts as no items (the reply echoes it as it came).
#pragma once

struct CStream;

void Debug_SendFrameData(CStream* request, CStream* reply);
void Debug_SendInstances(CStream* request, CStream* reply);
void Debug_SendObjects(CStream* request, CStream* reply);
void Debug_SendBreakState(CStream* request, CStream* reply);
void Debug_SendArrays(CStream* request, CStream* reply);
void Debug_SendContainers(CStream* request, CStream* reply);
void Debug_SendBuffers(CStream* request, CStream* reply);
void Debug_SetContainerValue(CStream* request, CStream* reply);
void Debug_SendImages(CStream* request, CStream* reply);

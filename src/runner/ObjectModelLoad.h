// JavaScript compatibility mode as a data file asks for it: the header's
// object-model flag switches the object runtime on for the load.
#pragma once

// Sets the object-model flag from the header's info flags; with it set, the
// global object (made by then) gets the runtime's prototypes, constructors
// and intrinsics, and the game step runs the collector.
void Runner_StartObjectModel();
// With the flag set, the global "resource" object naming every resource of
// the file as read (call after every chunk has been).
void Runner_CreateResourceObject();
// At shutdown: every script object still held goes, and the runtime's
// routines are taken out.
void Runner_StopObjectModel();

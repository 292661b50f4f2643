// Which routine of which area answers the calls the areas make of each
// other (the execution core's service tables, the window procedure's input
// handler, the chunk readers of the resources and textures, the built-in
// families). Run once at the start of the process.
#pragma once

void Runner_ConnectAreas();
// Hands the header's and the command line's facts to the execution core;
// run whenever they change (after each pass over the data file).
void Runner_PublishGameInfo();

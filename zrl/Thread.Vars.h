// Release of per-thread values. Units that cache values per thread register
// a procedure that frees the calling thread's values; every thread body of
// the framework runs the list when it ends.
#pragma once

using TFinalizeProc = void (*)();

// Inserts at the front (newest first).
void RegisterFinalizeProc(TFinalizeProc proc);
// Removes the newest entry equal to proc and runs it once for the calling
// thread; nothing when it is not listed.
void UnregisterFinalizeProc(TFinalizeProc proc);
// Runs every listed procedure for the calling thread, newest first; one
// that raises does not stop the others.
void FinalizeThreadVars();

void ThreadVars_Finalize();

#pragma once

// Scheduling priority of the calling thread. Pass stamps and the race clock
// are best served promptly, but an ordinary user may raise a thread's
// priority only as far as the system grants (on Linux the nice limit of
// RLIMIT_NICE); asking for more is no fault and is not reported.
//
// Raises the calling thread towards `wantedNice` (-20 highest .. 19 lowest),
// as far as it is allowed, never lowers it, and returns the nice value the
// thread has afterwards. Where threads have no nice value it does nothing
// and returns 0.
int RaiseThreadPriority(int wantedNice);

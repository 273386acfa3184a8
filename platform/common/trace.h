#pragma once
// Calls of the platform layer that touch no register, made visible to the simulated console so
// that tests can count them. On the console this compiles to nothing.
enum class PlatformCall { scanKeys, keysDown, keysHeld };

#if defined(ARM9)
inline void tracePlatformCall(PlatformCall) {}
#else
void tracePlatformCall(PlatformCall call);
#endif

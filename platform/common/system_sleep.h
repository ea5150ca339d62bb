// The real sleep each side of the platform layer supplies; Sleep calls it
// unless a test installed a hook.
#pragma once

void SleepBySystem(int nMilliseconds);

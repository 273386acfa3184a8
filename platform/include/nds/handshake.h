#pragma once
/* The start-up handshake between the two processors over IPCSYNC, in two steps: the ARM9 shows
   IPC_HANDSHAKE_FIRST in its nibble and waits to see it in the companion's, then the same with
   IPC_HANDSHAKE_SECOND. The companion only ever echoes the ARM9's nibble. A value a loader left in
   the companion's nibble can complete one step but not both, and the companion, which never waits
   for the ARM9, cannot be left spinning by one that gave up. Plain integers, for the test ROMs'
   assembly too. */
#define IPC_HANDSHAKE_FIRST 0x9
#define IPC_HANDSHAKE_SECOND 0x6

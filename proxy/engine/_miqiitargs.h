// The start-up record that a host passes to MIQServerInit.
#pragma once

struct _miqiitargs {
  // Size of the record; hosts pass 16.
  unsigned long size;
  // Port to listen on; 0 takes the configured port.
  long port;
  // Bit 0: plug-ins of type 2 (Java) may be loaded.
  unsigned long flags;
  long reserved;
};

// Replaced by the Linux host implementations.

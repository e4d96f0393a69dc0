#pragma once

// Large documents need hundreds of megabytes of fresh memory when they are
// opened or saved; with small pages the kernel's page faults cost more than the
// work itself. The C library backs its heap with transparent huge pages only
// when told so before the process starts, so the program restarts itself once
// with that setting (and removes it again, so that started tools do not inherit
// it). Call first thing in main(); returns only when no restart happened.
void UseHugePagesForTheHeap(char **argv);

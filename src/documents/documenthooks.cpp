/*
 * Defines the global hooks; DocumentBusy calls setBusy(true) when built and setBusy(false) when
 * destroyed.
 */
#include "documents/documenthooks.h"

DocumentHooks DocumentEnv;

DocumentBusy::DocumentBusy()
{
    if (DocumentEnv.setBusy)
        DocumentEnv.setBusy(true);
}

DocumentBusy::~DocumentBusy()
{
    if (DocumentEnv.setBusy)
        DocumentEnv.setBusy(false);
}

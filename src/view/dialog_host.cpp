/*
 * Keeps one shared DialogHost pointer, null until SetDialogHost stores one.
 */
#include "view/dialog_host.h"

namespace {
DialogHost* g_dialogHost = nullptr;
}

void SetDialogHost(DialogHost* host)
{
    g_dialogHost = host;
}

DialogHost* GetDialogHost()
{
    return g_dialogHost;
}

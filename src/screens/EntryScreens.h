/*
 * Declares one screen function per entry, each taking the session, and entryScreen, which looks a
 * screen up by its entry number, so a caller can run any entry's screen through a plain function
 * pointer.
 */
#pragma once

#include "flow/ConfigValues.h"
#include "flow/Session.h"

namespace kv {

void editComPort(Session& session);
void editInitString(Session& session);
void editInitialSpeed(Session& session);
void editDialCommand(Session& session);
void editPhoneDigits(Session& session);
void editCarrierWait(Session& session);
void editScrollbackPages(Session& session);
void editUploadProtocol1(Session& session);
void editDownloadProtocol1(Session& session);
void editUploadProtocol2(Session& session);
void editDownloadProtocol2(Session& session);

using EntryScreen = void (*)(Session&);

// The screen that sets entry, 1 to 11.
EntryScreen entryScreen(EntryNumber entry);

}  // namespace kv

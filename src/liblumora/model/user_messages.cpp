/*
 * Gives format errors their default display by handing their formatted text to ShowMessage.
 */
#include "model/user_messages.h"

#include "model/document_file.h"

namespace lumora {

void UserMessages::ShowFormatError(const FormatError& error) {
    ShowMessage(UnexpectedFileFormatText(error));
}

}  // namespace lumora

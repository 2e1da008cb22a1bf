#pragma once

class QDialog;
class QLayout;

namespace lumora::ui {

// Lays the dialog out as its content above OK and Cancel (OK the default), at a fixed size.
void LayOutAboveOkCancel(QDialog& dialog, QLayout* content);

}  // namespace lumora::ui

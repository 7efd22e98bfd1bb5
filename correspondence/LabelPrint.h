#pragma once
#include <QPageSize>
#include <QString>

#include <array>

class QPagedPaintDevice;

// The single address label, printed through the print layer in place of an
// outside label program.
namespace zqx::correspondence {

// One address label of the common 1" x 2 5/8" size.
QPageSize addressLabelSize();

// Sets the device to one label and draws the four lines on it, one per
// quarter of its height; false when the device cannot be painted on.
bool paintLabel(QPagedPaintDevice &device, const std::array<QString, 4> &lines);

} // namespace zqx::correspondence

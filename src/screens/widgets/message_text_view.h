#pragma once

#include "platform/display/surface_view.h"

#include <QString>

namespace lumieno {

class MessageWindow;

// The text box (msg1) on screen. The page it shows reaches assistive
// technology whole, speaker first, as soon as it is typed out (nothing while
// it is being typed), and every change is announced.
class MessageTextView : public SurfaceView
{
    Q_OBJECT
public:
    MessageTextView(MessageWindow& messages, QWidget* parent);

    // What assistive technology reads.
    QString readableText() const { return m_readable; }

private:
    void pageChanged();

    MessageWindow& m_messages;
    QString m_readable;
};

} // namespace lumieno

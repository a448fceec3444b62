#pragma once

#include <QLabel>
#include <memory>

namespace lumieno {

class Host;
class Timer;

// The small tag in the message panel's upper right corner that tells how the
// story moves on by itself: "スキップ" while skipping, "オート" in automatic
// advance, both at once when both are on; hidden when neither is. A notice
// (the volume just set) takes its place for a moment. It is a label of the
// window's content, so it is drawn at the window's scale, and assistive
// technology reads it by its text.
class ReadingIndicator : public QLabel
{
    Q_OBJECT
public:
    ReadingIndicator(QWidget* content, Host& host);
    ~ReadingIndicator() override;

    // How long a notice stands, on the game's clock.
    static constexpr int kNoticeMs = 1500;

    // Right of the name box, above the text box, inside the panel's frame.
    static constexpr QRect kGeometry{440, 408, 156, 18};

    void setSkipping(bool on);
    void setAutoAdvance(bool on);
    bool isSkipping() const { return m_skipping; }
    bool isAutoAdvance() const { return m_autoAdvance; }
    // Shows the text for kNoticeMs, then the tag as it is then; a new notice
    // takes the place of the one before, for its own time.
    void showNotice(const QString& text);
    bool showsNotice() const { return !m_notice.isEmpty(); }

private:
    void showState();

    std::unique_ptr<Timer> m_noticeTimer;
    QString m_notice;
    bool m_skipping = false;
    bool m_autoAdvance = false;
};

} // namespace lumieno

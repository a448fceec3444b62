#pragma once

#include <QPointer>
#include <QWidget>

namespace lumieno {

// The mark of the keyboard's focus on a control that draws no focus of its
// own (a picture button): a ring in the highlight colour around it, over
// whatever stands there, shown while the control is its window's focus
// widget. Clicks pass through it.
class FocusRing : public QWidget
{
    Q_OBJECT
public:
    explicit FocusRing(QWidget* parent);

    static constexpr int kWidth = 2;

    // The control the ring goes around; nullptr hides it.
    void follow(QWidget* target);
    QWidget* target() const { return m_target; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_target;
};

} // namespace lumieno

#pragma once

#include "question_dialog.h"

namespace lumieno {

// The question whether to go on from where the reader stopped:
// 「前回の続き（第2章の23ページ目）から読みますか？」 with はい and いいえ. It
// comes up as the game window opens, while the reader may still be pressing.
class ResumeDialog : public QuestionDialog
{
    Q_OBJECT
public:
    ResumeDialog(Host& host, qint16 chapter, int page);

    static QString question(qint16 chapter, int page);
};

} // namespace lumieno

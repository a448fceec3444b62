/*
 * Words the yes-or-no question for a chapter and page; question() is static, so the constructor
 * can call it before the QuestionDialog base exists.
 */
#include "resume_dialog.h"

#include "state/reading_place.h"

namespace lumieno {

ResumeDialog::ResumeDialog(Host& host, qint16 chapter, int page)
    : QuestionDialog(host, {question(chapter, page), QStringLiteral("前回の続き"),
                            QStringLiteral("前回の続きから読みます"),
                            QStringLiteral("章のはじめから読みます")})
{
}

QString ResumeDialog::question(qint16 chapter, int page)
{
    return QStringLiteral("前回の続き（%1）から読みますか？").arg(pageName(chapter, page));
}

} // namespace lumieno

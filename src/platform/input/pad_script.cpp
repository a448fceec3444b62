/*
 * Turns text arriving in a named pipe into single changes of a virtual pad. A socket notifier
 * starts the reading, the bytes are put together into lines, and each valid line becomes one or
 * two closures at the end of a queue. step() runs one closure a call, so when a line arrives and
 * when it takes effect are independent. The notifier needs a running event loop.
 */
#include "pad_script.h"

#include "controller_inputs.h"
#include "virtual_pad.h"

#include <QSocketNotifier>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumieno {

PadScript::PadScript(VirtualPad& pad, std::function<void(const QString&)> complain)
    : m_pad(pad), m_complain(std::move(complain))
{
}

PadScript::~PadScript()
{
    // The notifier goes first, so that it never watches a descriptor that is closed or already
    // given to another file.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

Status PadScript::listen(const QString& fifoPath)
{
    const QByteArray path = fifoPath.toLocal8Bit();
    // Holding a write end itself, the process finds an empty pipe merely empty, not at its end,
    // when the last writer leaves; an end of file would keep the notifier firing. O_NONBLOCK lets
    // readPipe() stop at an empty pipe instead of hanging.
    const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return failure(Failure::Reason::Unreadable,
                       QStringLiteral("cannot open the pad's script %1").arg(fifoPath));
    struct stat about;
    // Asked of the open descriptor, not the path, so what is tested is what will be read.
    if (::fstat(fd, &about) != 0 || !S_ISFIFO(about.st_mode)) {
        ::close(fd);
        return failure(Failure::Reason::NotAFile,
                       QStringLiteral("the pad's script %1 is no named pipe").arg(fifoPath));
    }
    m_fd = fd;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    // The notifier is also the connection's context, so the lambda and its this go when the
    // notifier does.
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { readPipe(); });
    return {};
}

void PadScript::readPipe()
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        // Usually -1 because the pipe is empty for now; the notifier calls again when more comes.
        if (got <= 0)
            return;
        take(QByteArray(buffer, static_cast<qsizetype>(got)));
    }
}

// Given "press a\nrel" and then "ease a\n", the first call queues the press and keeps "rel" in
// m_partial; the second completes "release a".
void PadScript::take(const QByteArray& bytes)
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf('\n', start);
        const QByteArrayView piece =
            QByteArrayView(bytes).sliced(start, (end < 0 ? bytes.size() : end) - start);
        if (!m_dropping)
            m_partial += piece;
        // A line of exactly 256 bytes still passes. m_dropping outlasts the call, so the rest of a
        // long line is ignored however many pieces it comes in, and the complaint is made once, at
        // its newline.
        if (m_partial.size() > kMaxLineBytes) {
            m_partial.clear();
            m_dropping = true;
        }
        if (end < 0)
            return;
        if (!m_dropping)
            command(m_partial);
        else
            m_complain(QStringLiteral("pad script: a line longer than %1 bytes, dropped")
                           .arg(kMaxLineBytes));
        m_partial.clear();
        m_dropping = false;
        start = end + 1;
    }
}

void PadScript::command(const QByteArray& line)
{
    const QString text = QString::fromUtf8(line).trimmed();
    if (text.isEmpty() || text.startsWith(u'#'))
        return;
    // There is at least one word, since text is trimmed and not empty.
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    const QString& verb = words[0];
    const auto unknown = [&] {
        m_complain(QStringLiteral("pad script: no such command: ") + text);
    };
    if (words.size() == 1 && verb == u"plug") {
        m_commands.push_back([this] { m_pad.plug(); });
    } else if (words.size() == 1 && verb == u"unplug") {
        m_commands.push_back([this] { m_pad.unplug(); });
    } else if (words.size() == 2 && (verb == u"press" || verb == u"release" || verb == u"tap")) {
        const QString input = words[1];
        if (!controller_input::isInput(input))
            return unknown();
        // A tap passes both tests and queues two commands, down before up, so it takes two steps.
        // The closures hold their own copy of the input, as they run after this call has ended.
        if (verb != u"release")
            m_commands.push_back([this, input] { m_pad.set(input, true); });
        if (verb != u"press")
            m_commands.push_back([this, input] { m_pad.set(input, false); });
    } else if (words.size() == 3 && verb == u"axis") {
        bool number = false;
        const int value = words[2].toInt(&number);
        static const QStringList axes{
            QStringLiteral("leftx"),       QStringLiteral("lefty"),
            QStringLiteral("rightx"),      QStringLiteral("righty"),
            QStringLiteral("lefttrigger"), QStringLiteral("righttrigger")};
        // Only the number's form is checked here; VirtualPad::setAxis() brings it into range.
        if (!number || !axes.contains(words[1]))
            return unknown();
        const QString axis = words[1];
        m_commands.push_back([this, axis, value] { m_pad.setAxis(axis, value); });
    } else {
        unknown();
    }
}

void PadScript::step()
{
    if (m_commands.empty())
        return;
    // Taken off the queue before it runs. What the pad answers is ignored: a press while it is
    // unplugged is used up without effect.
    const std::function<void()> next = std::move(m_commands.front());
    m_commands.pop_front();
    next();
}

} // namespace lumieno

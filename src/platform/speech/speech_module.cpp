#include "speech_module.h"
#include "kana_reading.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <libspeechd.h>
#include <mutex>
#include <optional>

namespace lumieno {

namespace {

// A text the service never says it has ended is taken as ended after this
// much time, and a little more for each kana of it (a voice at its slowest
// says about four a second), so that a page never waits for it for good.
constexpr int kLongestSilenceMs = 15'000;
constexpr int kMsPerKana = 1'000;
// How long closing the connection may hold the program's end.
constexpr int kCloseMs = 2'000;

class Dispatcher;
// The one connection's handler of the service's notifications, which come
// on a thread of the library's own.
std::atomic<Dispatcher*> g_dispatcher{nullptr};

bool isJapanese(const char* language)
{
    return language && std::strncmp(language, "ja", 2) == 0 &&
           (language[2] == '\0' || language[2] == '-' || language[2] == '_');
}

bool hasJapaneseVoice(SPDConnection* connection)
{
    SPDVoice** voices = spd_list_synthesis_voices(connection);
    if (!voices)
        return false;
    bool found = false;
    for (SPDVoice** voice = voices; *voice && !found; ++voice)
        found = isJapanese((*voice)->language);
    free_spd_voices(voices);
    return found;
}

// Whether the reader's output module speaks Japanese, or else the first
// other module that does, which the connection then takes (for this
// program only).
bool chooseJapaneseModule(SPDConnection* connection)
{
    if (hasJapaneseVoice(connection))
        return true;
    char** modules = spd_list_modules(connection);
    if (!modules)
        return false;
    bool found = false;
    for (char** module = modules; *module && !found; ++module) {
        if (std::strcmp(*module, "dummy") == 0)
            continue;
        found = spd_set_output_module(connection, *module) == 0 && hasJapaneseVoice(connection);
    }
    free_spd_modules(modules);
    return found;
}

// The connection to speech-dispatcher and the reading, on the voice's own
// thread: every call here may wait on the service or the disk.
class Dispatcher : public QObject
{
public:
    // Told on the voice's own thread.
    struct Listener
    {
        std::function<void(quint64 serial)> ended;
        std::function<void(const QString& problem)> failed;
    };

    explicit Dispatcher(Listener listener) : m_listener(std::move(listener))
    {
        // A child, so that it moves to the voice's thread with its parent.
        m_silence.setParent(this);
        m_silence.setSingleShot(true);
        QObject::connect(&m_silence, &QTimer::timeout, this, [this] { finish(); });
    }

    ~Dispatcher() override
    {
        if (!m_connection)
            return;
        spd_cancel(m_connection);
        spd_close(m_connection);
        g_dispatcher = nullptr;
    }

    void start()
    {
        Result<std::unique_ptr<KanaReading>> kana = KanaReading::load();
        if (!kana) {
            m_listener.failed(QStringLiteral("読み上げられません。\n%1").arg(kana.error()));
            return;
        }
        m_kana = std::move(kana.value());
        m_kana->setReadings(m_readings);
        char* error = nullptr;
        m_connection = spd_open2("lumieno", "pages", nullptr, SPD_MODE_THREADED, nullptr,
                                 /*autospawn=*/1, &error);
        if (!m_connection) {
            const QString why = error ? QString::fromUtf8(error).trimmed() : QString();
            std::free(error);
            m_listener.failed(
                QStringLiteral(
                    "読み上げられません。\n"
                    "speech-dispatcher（デスクトップの読み上げサービス）に接続できません。\n"
                    "Debian のパッケージ speech-dispatcher を入れてください。%1")
                    .arg(why.isEmpty() ? QString() : QStringLiteral("\n\n（%1）").arg(why)));
            return;
        }
        std::free(error);
        spd_set_data_mode(m_connection, SPD_DATA_TEXT);
        // The marks of the page are pauses, never words.
        spd_set_punctuation(m_connection, SPD_PUNCT_NONE);
        spd_set_language(m_connection, "ja");
        if (!chooseJapaneseModule(m_connection)) {
            m_listener.failed(QStringLiteral(
                "読み上げられません。\nspeech-dispatcher に日本語の声がありません。\n"
                "Debian のパッケージ speech-dispatcher-espeak-ng で espeak-ng "
                "の日本語の声が入ります。"));
            spd_close(m_connection);
            m_connection = nullptr;
            return;
        }
        spd_set_language(m_connection, "ja");
        g_dispatcher = this;
        m_connection->callback_end = &Dispatcher::notified;
        m_connection->callback_cancel = &Dispatcher::notified;
        spd_set_notification_on(m_connection, SPD_END);
        spd_set_notification_on(m_connection, SPD_CANCEL);
        if (m_rate)
            spd_set_voice_rate(m_connection, *m_rate);
        if (m_volume)
            spd_set_volume(m_connection, *m_volume);
    }

    void say(quint64 serial, const QString& text)
    {
        quiet();
        m_serial = serial;
        const QString reading = m_kana ? m_kana->read(text) : QString();
        if (!m_connection || reading.isEmpty()) {
            finish();
            return;
        }
        const int message = spd_say(m_connection, SPD_TEXT, reading.toUtf8().constData());
        if (message < 0) {
            finish();
            return;
        }
        m_message = message;
        m_silence.start(kLongestSilenceMs + kMsPerKana * static_cast<int>(reading.size()));
    }

    void stop() { quiet(); }

    void setRate(int rate)
    {
        m_rate = rate;
        if (m_connection)
            spd_set_voice_rate(m_connection, rate);
    }
    void setVolume(int volume)
    {
        m_volume = volume;
        if (m_connection)
            spd_set_volume(m_connection, volume);
    }
    void setReadings(const Readings& readings)
    {
        m_readings = readings;
        if (m_kana)
            m_kana->setReadings(readings);
    }

private:
    // On the library's thread.
    static void notified(size_t message, size_t, SPDNotificationType)
    {
        Dispatcher* dispatcher = g_dispatcher;
        if (!dispatcher)
            return;
        QMetaObject::invokeMethod(
            dispatcher,
            [dispatcher, message] {
                if (dispatcher->m_message >= 0 &&
                    static_cast<size_t>(dispatcher->m_message) == message)
                    dispatcher->finish();
            },
            Qt::QueuedConnection);
    }

    // Nothing of ours is said any more; what was is not told of as ended.
    void quiet()
    {
        m_silence.stop();
        if (m_message >= 0 && m_connection)
            spd_cancel(m_connection);
        m_message = -1;
    }

    void finish()
    {
        m_silence.stop();
        m_message = -1;
        m_listener.ended(m_serial);
    }

    Listener m_listener;
    std::unique_ptr<KanaReading> m_kana;
    SPDConnection* m_connection = nullptr;
    Readings m_readings;
    std::optional<int> m_rate;
    std::optional<int> m_volume;
    int m_message = -1; // the service's number of what is being said
    quint64 m_serial = 0;
    QTimer m_silence;
};

// The voice as the game sees it, on the game's thread; every call goes on to
// the dispatcher's thread and returns at once.
class DispatcherVoice : public QObject, public Voice
{
public:
    DispatcherVoice() : m_thread(new QThread), m_link(std::make_shared<Link>())
    {
        m_link->voice = this;
        m_thread->setObjectName(QStringLiteral("lumieno speech"));
        const auto tell = [link = m_link](auto task) {
            const std::lock_guard<std::mutex> lock(link->mutex);
            if (link->voice)
                QMetaObject::invokeMethod(link->voice, std::move(task), Qt::QueuedConnection);
        };
        m_dispatcher = new Dispatcher({
            [this, tell](quint64 serial) { tell([this, serial] { ended(serial); }); },
            [this, tell](const QString& problem) { tell([this, problem] { failed(problem); }); },
        });
        m_dispatcher->moveToThread(m_thread);
        QObject::connect(m_thread, &QThread::finished, m_dispatcher, &QObject::deleteLater);
        m_thread->start();
        onThread([](Dispatcher& dispatcher) { dispatcher.start(); });
    }

    ~DispatcherVoice() override
    {
        {
            const std::lock_guard<std::mutex> lock(m_link->mutex);
            m_link->voice = nullptr;
        }
        m_thread->quit();
        // A service that hangs may keep the thread: it is then left to the
        // end of the process rather than waited for.
        if (m_thread->wait(QDeadlineTimer(kCloseMs)))
            delete m_thread;
    }

    void say(const QString& text, std::function<void()> done) override
    {
        finish();
        m_done = std::move(done);
        const quint64 serial = ++m_serial;
        if (!m_canSpeak) {
            finish();
            return;
        }
        onThread([serial, text](Dispatcher& dispatcher) { dispatcher.say(serial, text); });
    }

    void stop() override
    {
        finish();
        ++m_serial;
        onThread([](Dispatcher& dispatcher) { dispatcher.stop(); });
    }

    bool canSpeak() const override { return m_canSpeak; }

    void setRate(int rate) override
    {
        onThread([rate](Dispatcher& dispatcher) { dispatcher.setRate(rate); });
    }
    void setVolume(int volume) override
    {
        onThread([volume](Dispatcher& dispatcher) { dispatcher.setVolume(volume); });
    }
    void setReadings(const Readings& readings) override
    {
        onThread([readings](Dispatcher& dispatcher) { dispatcher.setReadings(readings); });
    }

private:
    template <typename F> void onThread(F f)
    {
        Dispatcher* dispatcher = m_dispatcher;
        QMetaObject::invokeMethod(
            dispatcher, [dispatcher, f = std::move(f)] { f(*dispatcher); }, Qt::QueuedConnection);
    }

    void ended(quint64 serial)
    {
        if (serial == m_serial)
            finish();
    }

    void failed(const QString& problem)
    {
        m_canSpeak = false;
        addNotice(problem);
        finish();
    }

    // What was being said is done: its done runs at the next turn.
    void finish()
    {
        if (m_done)
            QMetaObject::invokeMethod(this, std::exchange(m_done, {}), Qt::QueuedConnection);
    }

    // How the dispatcher's thread reaches the voice while it is there.
    struct Link
    {
        std::mutex mutex;
        DispatcherVoice* voice = nullptr;
    };

    QThread* m_thread;
    std::shared_ptr<Link> m_link;
    Dispatcher* m_dispatcher;
    std::function<void()> m_done;
    quint64 m_serial = 0;
    bool m_canSpeak = true;
};

} // namespace

} // namespace lumieno

extern "C" Q_DECL_EXPORT lumieno::Voice* lumieno_create_voice()
{
    return new lumieno::DispatcherVoice;
}

/*
 * Reads the controller section over the default settings and turns the lines it had to leave out
 * into one message. The key of a line decides how it is taken: as the enabled switch, then as a
 * pad's mapping, then as the binding of an input. A line that fails its check becomes a Problem
 * and changes nothing else, so whatever was set before it, often a default, stands.
 */
#include "controller_settings.h"

#include "game_state.h"
#include "platform/input/controller_inputs.h"
#include "platform/input/mapping_line.h"
#include "platform/store/settings_store.h"
#include "platform/text/elide.h"

namespace lumieno {

ControllerSettings readControllerSettings(SettingsStore& store)
{
    ControllerSettings settings;
    const auto leaveOut = [&settings](const QString& key, const QString& value,
                                      const QString& what) {
        settings.problems.push_back({key, value, what});
    };
    for (const auto& [key, value] : store.readSection(kApplication, kControllerSection)) {
        if (key == kKeyControllerEnabled) {
            if (value == u"0" || value == u"1")
                settings.enabled = value == u"1";
            else
                leaveOut(key, value, QStringLiteral("enabled は 0（使わない）か 1（使う）です"));
            continue;
        }
        // Tested before the inputs, so that a key such as mapping1 is judged by its value and not
        // refused as an unknown button.
        if (key.startsWith(kControllerMappingPrefix)) {
            const Result<QString> line = checkedMappingLine(value);
            if (line)
                settings.padMappings.push_back({key, line.value()});
            else
                leaveOut(key, value, line.error());
            continue;
        }
        const bool inWindow = key.startsWith(kControllerWindowPrefix);
        const QString input = inWindow ? key.mid(kControllerWindowPrefix.size()) : key;
        if (!controller_input::isInput(input)) {
            leaveOut(key, value,
                     QStringLiteral("「%1」はコントローラーのボタンの名前ではありません（a、b、"
                                    "start、dpup、-lefty など）")
                         .arg(elided(visibleText(input))));
            continue;
        }
        // An empty value passes, and bind then removes the default: "window.a=" leaves a without
        // an action in a window.
        if (!value.isEmpty() && !controller_action::isAction(value)) {
            leaveOut(key, value,
                     QStringLiteral("「%1」は知らない動作です（next-page、close、menu など）")
                         .arg(elided(visibleText(value))));
            continue;
        }
        settings.mapping.bind(inWindow ? ControllerContext::Window : ControllerContext::Reading,
                              input, value);
    }
    return settings;
}

QString controllerProblemsMessage(const std::vector<ControllerSettings::Problem>& problems,
                                  const QString& storeFile)
{
    if (problems.empty())
        return QString();
    QString message =
        QStringLiteral("コントローラーの設定に使えない行があるので、その行は使わずに続けます。\n%1")
            .arg(storeFile);
    const int shown = std::min<int>(kShownProblems, static_cast<int>(problems.size()));
    for (int i = 0; i < shown; ++i) {
        const ControllerSettings::Problem& problem = problems[static_cast<size_t>(i)];
        // One arg call fills all three places in a single pass. Chained calls would take a "%2"
        // typed in the reader's own line for a place to fill.
        message +=
            QStringLiteral("\n[%1] %2\n　%3")
                .arg(kControllerSection, elided(visibleText(problem.key + u'=' + problem.value)),
                     visibleText(problem.what));
    }
    // With six problems four are listed and more is 2; with four or fewer this line is left out.
    if (const qsizetype more = static_cast<qsizetype>(problems.size()) - shown; more > 0)
        message += QStringLiteral("\nほかに %1 行あります。").arg(more);
    return message;
}

} // namespace lumieno

#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

// Runs an operator's steps while a run's waits turn. Each step waits until
// what it expects is shown, then acts in a fresh call of its own, so that an
// action which opens a nested wait (a prompt, a roll-out, a modal dialog)
// leaves the script free to go on inside it. `watch` sees every turn (to
// write down what was shown); `rescue` ends a run that hangs, so that a
// failing test fails instead of hanging.
class StepScript : public QObject {
public:
    explicit StepScript(std::function<void()> rescue, std::function<void()> watch = {})
        : m_rescue(std::move(rescue)), m_watch(std::move(watch)) {
        m_poll.setInterval(0);
        connect(&m_poll, &QTimer::timeout, this, &StepScript::fire);
        m_poll.start();
        m_idle.start();
    }

    void when(const QString& name, std::function<bool()> ready, std::function<void()> act) {
        m_steps.push_back({name, std::move(ready), std::move(act)});
    }
    void then(const QString& name, std::function<void()> act) {
        when(
            name, [] { return true; }, std::move(act));
    }
    bool finished() const { return m_steps.isEmpty() && !m_pending; }
    QString stuckAt; // the step that never became ready

private:
    struct Step {
        QString name;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    void fire() {
        if (m_watch)
            m_watch();
        if (m_pending)
            return;
        if (m_steps.isEmpty() || !m_steps.front().ready()) {
            // A safety net against a hanging test, not a measurement.
            if (stuckAt.isEmpty() && m_idle.hasExpired(30000)) {
                stuckAt = m_steps.isEmpty() ? QStringLiteral("after the last step")
                                            : m_steps.front().name;
                m_steps.clear();
                m_rescue();
            }
            return;
        }
        Step step = m_steps.takeFirst();
        m_pending = true;
        QTimer::singleShot(0, this, [this, step] {
            m_pending = false;
            m_idle.restart();
            step.act();
        });
    }

    std::function<void()> m_rescue;
    std::function<void()> m_watch;
    QTimer m_poll;
    QElapsedTimer m_idle;
    QList<Step> m_steps;
    bool m_pending = false;
};

#pragma once
#include <QHash>
#include <QKeySequence>
#include <QList>

class QAction;
class QObject;

// Every command's action, created in one place and shared by the menu, the
// keys and the toolbar. The menu text carries the key shown beside it after
// a tab; the keys that work are the action's shortcuts, which may differ
// (Page Up zooms in though the menu shows PgDn beside Zoom In).
class CommandTable {
public:
    explicit CommandTable(QObject* owner);

    QAction* Get(int id) const { return m_actions.value(id, nullptr); }
    const QHash<int, QAction*>& All() const { return m_actions; }

private:
    QAction* Add(QObject* owner, int id, const char* text, const char* tip,
                 const QList<QKeySequence>& keys = {}, bool checkable = false);

    QHash<int, QAction*> m_actions;
};

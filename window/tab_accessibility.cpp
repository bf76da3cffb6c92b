// SPDX-License-Identifier: MIT
#include "window/tab_accessibility.h"

#include "window/form_helpers.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTabBar>
#include <QWindow>

#include <vector>

namespace tessary::window {

namespace {

// Presents the tabs of a QTabBar to assistive tools as objects of their own, with a name, a state
// and a press action. InstallTabBarAccessibility() registers a factory that Qt calls when it needs
// an interface for an object; for a tab bar it returns a TabBarAccessible, which creates a
// TabAccessible per index when asked and announces changes of the current tab. A tab object stores
// the bar and an index, not a tab, so it describes whatever tab stands at that index now.
class TabAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TabAccessible(QTabBar *bar, int index)
        : m_bar(bar)
        , m_index(index)
    {
    }

    // False once the bar is destroyed, which clears the QPointer, or once tabs were removed and
    // the index lies past the end. Tools may keep an interface that long, so the methods that read
    // the tab check this first.
    [[nodiscard]] bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    [[nodiscard]] QObject *object() const override { return nullptr; }
    [[nodiscard]] QWindow *window() const override
    {
        return m_bar ? m_bar->window()->windowHandle() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_bar.data());
    }
    [[nodiscard]] QAccessibleInterface *child(int) const override { return nullptr; }
    [[nodiscard]] int childCount() const override { return 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    [[nodiscard]] QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface *focusChild() const override { return nullptr; }

    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name:
            return WithoutMnemonics(m_bar->tabText(m_index));
        case QAccessible::Description:
            return m_bar->tabToolTip(m_index);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    [[nodiscard]] QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect tab = m_bar->tabRect(m_index);
        // tabRect() is relative to the bar, while accessibility tools expect screen coordinates.
        return {m_bar->mapToGlobal(tab.topLeft()), tab.size()};
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::PageTab; }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool current = m_index == m_bar->currentIndex();
        state.selectable = true;
        state.selected = current;
        state.focusable = true;
        // The keyboard focus belongs to the bar; it is reported on the current tab, in line with
        // focusChild().
        state.focused = current && m_bar->hasFocus();
        state.disabled = !m_bar->isTabEnabled(m_index);
        state.invisible = !m_bar->isVisible() || !m_bar->isTabVisible(m_index);
        return state;
    }

    // The cast is needed because the action interface is the second base class and lies at another
    // address than the object's first base; a plain this would be misread through the void
    // pointer.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }
    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (isValid() && name == pressAction())
            m_bar->setCurrentIndex(m_index);
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<QTabBar> m_bar;
    int m_index;
};

class TabBarAccessible final : public QAccessibleWidget
{
public:
    // Remembers the current tab at the start, so that the first change can also announce the tab
    // that lost its place.
    explicit TabBarAccessible(QTabBar *bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList)
        , m_current(bar->currentIndex())
    {
        m_announcer = QObject::connect(bar, &QTabBar::currentChanged, bar,
                                       [this](int index) { announceCurrent(index); });
    }
    // The lambda holds this, and the bar may outlive this object, so the connection is cut here.
    // The tab interfaces are registered with Qt and are deleted through their IDs.
    ~TabBarAccessible() override
    {
        QObject::disconnect(m_announcer);
        for (const QAccessible::Id id : m_tabs)
            QAccessible::deleteAccessibleInterface(id);
    }
    TabBarAccessible(const TabBarAccessible &) = delete;
    TabBarAccessible &operator=(const TabBarAccessible &) = delete;

    [[nodiscard]] int childCount() const override { return bar()->count(); }
    [[nodiscard]] QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= bar()->count())
            return nullptr;
        // Fills the gap in order, so that a position in m_tabs equals the tab index: a first
        // request for tab 2 creates 0, 1 and 2. Entries stay when tabs are removed and are used
        // again if the count grows.
        while (static_cast<int>(m_tabs.size()) <= index)
            // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): Qt owns registered ones
            m_tabs.push_back(QAccessible::registerAccessibleInterface(
                new TabAccessible(bar(), static_cast<int>(m_tabs.size()))));
        return QAccessible::accessibleInterface(m_tabs[static_cast<std::size_t>(index)]);
    }
    // Looks among the tabs created so far; an interface handed out by child() is always one of
    // them.
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (std::size_t i = 0; i < m_tabs.size(); ++i)
            if (QAccessible::accessibleInterface(m_tabs[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    [[nodiscard]] QAccessibleInterface *focusChild() const override
    {
        return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint local = bar()->mapFromGlobal(QPoint(x, y));
        // tabAt() gives -1 for a point beside the tabs, and child() turns that into null.
        return child(bar()->tabAt(local));
    }

private:
    [[nodiscard]] QTabBar *bar() const { return static_cast<QTabBar *>(widget()); }

    // The tab that lost the current place and the one that took it.
    void announceCurrent(int index)
    {
        // The flag names the state that changed, not its new value; a tool learns that from
        // state(). An index of -1 or of a removed tab gives no child and is skipped.
        QAccessible::State changed;
        changed.selected = true;
        for (const int tab : {m_current, index}) {
            if (QAccessibleInterface *shown = child(tab)) {
                QAccessibleStateChangeEvent event(shown, changed);
                QAccessible::updateAccessibility(&event);
            }
        }
        m_current = index;
    }

    // Mutable because child() is const and still has to create interfaces on demand.
    mutable std::vector<QAccessible::Id> m_tabs;
    int m_current;
    QMetaObject::Connection m_announcer;
};

QAccessibleInterface *tabBarFactory(const QString &className, QObject *object)
{
    // Qt asks with the object's own class name first and then with those of its base classes, so
    // classes derived from QTabBar arrive here too. Null leaves the object to other factories.
    if (className != QLatin1String("QTabBar") || object == nullptr || !object->isWidgetType())
        return nullptr;
    return new TabBarAccessible(static_cast<QTabBar *>(object));
}

} // namespace

void InstallTabBarAccessibility()
{
    // The initializer of a static local runs once, so repeated calls do not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(tabBarFactory);
        return true;
    }();
    (void)installed;
}

} // namespace tessary::window

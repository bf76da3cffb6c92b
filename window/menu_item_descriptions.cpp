// SPDX-License-Identifier: MIT
#include "window/menu_item_descriptions.h"

#include "window/form_helpers.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace tessary::window {

namespace {

// Lets a screen reader read the tooltips of chosen menu items as their descriptions.
// DescribeByToolTip() flags an action with this dynamic property and installs a factory, which
// Qt's accessibility asks when it needs an interface for a menu. A menu with at least one flagged
// action gets a DescribedMenuAccessible, which creates a MenuItemAccessible for an action when it
// is first asked for and keeps its id until the menu's interface is destroyed. The flag has to be
// set before the factory is asked, since the factory declines menus without one.
const char *const kDescribed = "tessaryDescribedByToolTip";

bool isDescribed(const QAction *action)
{
    // An action without the property yields an invalid QVariant, which toBool() turns into false.
    return action != nullptr && action->property(kDescribed).toBool();
}

// The accessibility of one menu entry. An assistive tool may hold it longer than the menu or the
// action exists, so its methods test the guarded pointers before they use them.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    MenuItemAccessible(QMenu *menu, QAction *action)
        : m_menu(menu)
        , m_action(action)
    {
    }

    [[nodiscard]] bool isValid() const override { return m_menu && m_action; }
    [[nodiscard]] QObject *object() const override { return m_action.data(); }
    [[nodiscard]] QWindow *window() const override
    {
        return m_menu ? m_menu->windowHandle() : nullptr;
    }
    [[nodiscard]] QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_menu.data());
    }
    // The one possible child is the submenu; an entry without one is a leaf.
    [[nodiscard]] int childCount() const override { return subMenu() != nullptr ? 1 : 0; }
    [[nodiscard]] QAccessibleInterface *child(int index) const override
    {
        return index == 0 && subMenu() != nullptr ? QAccessible::queryAccessibleInterface(subMenu())
                                                  : nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Compares the objects behind the interfaces, not the interface pointers.
        return child != nullptr && subMenu() != nullptr && child->object() == subMenu() ? 0 : -1;
    }
    [[nodiscard]] QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    [[nodiscard]] QAccessibleInterface *focusChild() const override { return nullptr; }

    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name:
            return WithoutMnemonics(m_action->text());
        case QAccessible::Description:
            // QAction::toolTip() falls back to the action's text when no tooltip is set, so an
            // unflagged item gives no description instead of repeating its name.
            return isDescribed(m_action) ? m_action->toolTip() : QString();
        case QAccessible::Accelerator:
            return m_action->shortcut().toString(QKeySequence::NativeText);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    [[nodiscard]] QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect place = m_menu->actionGeometry(m_action);
        // actionGeometry() is relative to the menu, while accessibility wants screen coordinates:
        // an entry at (0, 40) in a menu at (100, 100) is reported at (100, 140), its size
        // unchanged.
        return {m_menu->mapToGlobal(place.topLeft()), place.size()};
    }
    [[nodiscard]] QAccessible::Role role() const override
    {
        return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        // Has to come before the reads below, which dereference both pointers.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.disabled = !m_action->isEnabled();
        // An entry of a closed menu counts as invisible even when the action itself is visible.
        state.invisible = !m_action->isVisible() || !m_menu->isVisible();
        state.focusable = !m_action->isSeparator();
        // The highlighted entry stands in for keyboard focus, which an action cannot have itself.
        const bool active = m_menu->activeAction() == m_action;
        state.focused = active;
        state.hotTracked = active;
        state.checkable = m_action->isCheckable();
        state.checked = m_action->isChecked();
        state.hasPopup = subMenu() != nullptr;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes the action interface lies at another address
        // than the object, and the caller gets a bare void pointer.
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }
    [[nodiscard]] QStringList actionNames() const override
    {
        // doAction() relies on this empty list to refuse dead, disabled and separator entries.
        if (!isValid() || m_action->isSeparator() || !m_action->isEnabled())
            return {};
        return {subMenu() != nullptr ? showMenuAction() : pressAction()};
    }
    void doAction(const QString &name) override
    {
        if (!actionNames().contains(name))
            return;
        // An entry with a submenu is made the active one instead of being triggered.
        if (subMenu() != nullptr)
            m_menu->setActiveAction(m_action);
        else
            m_action->trigger();
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    [[nodiscard]] QMenu *subMenu() const { return m_action ? m_action->menu() : nullptr; }

    // Become null when Qt deletes the menu or the action, which is what isValid() tests.
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

// The accessibility of a whole menu. Its children are the menu's actions in their order,
// separators and hidden ones included, so that childCount(), child() and indexOfChild() agree on
// every index.
class DescribedMenuAccessible final : public QAccessibleWidget
{
public:
    explicit DescribedMenuAccessible(QMenu *menu)
        : QAccessibleWidget(menu, QAccessible::PopupMenu)
    {
    }
    ~DescribedMenuAccessible() override
    {
        // The entries are registered with Qt under their ids and would outlast the menu's
        // interface if they were not deleted here.
        for (const auto &item : m_items)
            QAccessible::deleteAccessibleInterface(item.second);
    }
    // A copy would delete the same ids a second time.
    DescribedMenuAccessible(const DescribedMenuAccessible &) = delete;
    DescribedMenuAccessible &operator=(const DescribedMenuAccessible &) = delete;

    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            const QString name = menu()->accessibleName();
            return name.isEmpty() ? WithoutMnemonics(menu()->title()) : name;
        }
        return QAccessibleWidget::text(kind);
    }
    [[nodiscard]] int childCount() const override
    {
        return static_cast<int>(menu()->actions().size());
    }
    [[nodiscard]] QAccessibleInterface *child(int index) const override
    {
        const QList<QAction *> actions = menu()->actions();
        if (index < 0 || index >= actions.size())
            return nullptr;
        return itemOf(actions[index]);
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child == nullptr)
            return -1;
        // An interface whose object is not an action casts to null and, like an action of another
        // menu, gives -1.
        return static_cast<int>(
            menu()->actions().indexOf(qobject_cast<QAction *>(child->object())));
    }
    [[nodiscard]] QAccessibleInterface *focusChild() const override
    {
        QAction *active = menu()->activeAction();
        return active != nullptr ? itemOf(active) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override
    {
        QAction *action = menu()->actionAt(menu()->mapFromGlobal(QPoint(x, y)));
        return action != nullptr ? itemOf(action) : nullptr;
    }

private:
    // The cast holds because the constructor accepts nothing but a QMenu.
    [[nodiscard]] QMenu *menu() const { return static_cast<QMenu *>(widget()); }

    QAccessibleInterface *itemOf(QAction *action) const
    {
        // Asking twice for an action gives the same interface. The entry of a deleted action has
        // become null, so a new action at the same address does not match it.
        for (const auto &item : m_items)
            if (item.first == action)
                return QAccessible::accessibleInterface(item.second);
        // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): Qt owns registered ones
        const QAccessible::Id id
            = QAccessible::registerAccessibleInterface(new MenuItemAccessible(menu(), action));
        m_items.emplace_back(action, id);
        return QAccessible::accessibleInterface(id);
    }

    // Mutable because the const queries fill it on demand.
    mutable std::vector<std::pair<QPointer<QAction>, QAccessible::Id>> m_items;
};

QAccessibleInterface *menuFactory(const QString &className, QObject *object)
{
    // Qt also asks with the names of base classes, so a subclass of QMenu arrives here as "QMenu"
    // too.
    if (className != QLatin1String("QMenu") || object == nullptr || !object->isWidgetType())
        return nullptr;
    auto *menu = static_cast<QMenu *>(object);
    const QList<QAction *> actions = menu->actions();
    // Null leaves a menu without flagged actions to the toolkit's own accessibility.
    if (std::none_of(actions.begin(), actions.end(), isDescribed))
        return nullptr;
    return new DescribedMenuAccessible(menu);
}

} // namespace

void DescribeByToolTip(QAction *action)
{
    // The static's initializer runs on the first call only, so the factory is installed once.
    static const bool installed = [] {
        QAccessible::installFactory(menuFactory);
        return true;
    }();
    (void)installed;
    // Set before the loop, because the query there may itself call the factory, which looks for
    // this flag.
    action->setProperty(kDescribed, true);
    // A menu asked about before keeps the toolkit's accessibility until it
    // is dropped; the next question then comes to the factory.
    for (QObject *holder : action->associatedObjects()) {
        // Only menus that hold the action at this moment are reached, so the action should be in
        // its menu before this call.
        auto *menu = qobject_cast<QMenu *>(holder);
        if (menu == nullptr)
            continue;
        QAccessibleInterface *known = QAccessible::queryAccessibleInterface(menu);
        // An interface of the described kind is kept, together with the entries it has registered.
        if (known != nullptr && dynamic_cast<DescribedMenuAccessible *>(known) == nullptr)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
}

} // namespace tessary::window

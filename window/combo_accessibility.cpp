// SPDX-License-Identifier: MIT
#include "window/combo_accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QComboBox>

namespace tessary::window {

namespace {

// Answers name, value, state and actions from the live combo box and keeps no copy, so the answers
// cannot go stale. Whatever it does not override comes from QAccessibleWidget.
class ComboBoxAccessible final : public QAccessibleWidget
{
public:
    explicit ComboBoxAccessible(QComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return box()->currentText();
        if (kind == QAccessible::Name) {
            // The base class yields the accessible name or the buddy label's text; the current
            // text stands in only when both are missing.
            const QString name = QAccessibleWidget::text(kind);
            return name.isEmpty() ? box()->currentText() : name;
        }
        return QAccessibleWidget::text(kind);
    }

    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        // The list view is visible just while the popup is open, which makes it the measure of
        // expanded.
        state.expanded = box()->view() != nullptr && box()->view()->isVisible();
        state.editable = box()->isEditable();
        return state;
    }

    [[nodiscard]] QStringList actionNames() const override
    {
        return {QAccessibleActionInterface::showMenuAction(),
                QAccessibleActionInterface::pressAction()};
    }
    void doAction(const QString &action) override
    {
        // Both offered actions open the popup; other action names are ignored.
        if (action == QAccessibleActionInterface::showMenuAction()
            || action == QAccessibleActionInterface::pressAction())
            box()->showPopup();
    }

private:
    // The cast relies on the constructor, which accepts nothing but a QComboBox.
    [[nodiscard]] QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *comboBoxFactory(const QString &className, QObject *object)
{
    // Qt asks with the object's own class name first and then with those of its base classes, so a
    // subclass of QComboBox is matched too. Returning null lets Qt go on looking.
    if (className != QLatin1String("QComboBox") || object == nullptr || !object->isWidgetType())
        return nullptr;
    return new ComboBoxAccessible(static_cast<QComboBox *>(object));
}

} // namespace

void InstallComboBoxAccessibility()
{
    // The lambda runs as the initialiser of a local static, hence on the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(comboBoxFactory);
        return true;
    }();
    (void)installed;
}

} // namespace tessary::window

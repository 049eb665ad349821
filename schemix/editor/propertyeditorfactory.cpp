/*
 * Chooses and assembles the table editor for a column according to its representation type.
 * editorForColumn picks a model and generator pair, and makeTableEditor checks the generator,
 * builds the editor around the model and calls installDelegates. That step asks the model's header
 * which kind of delegate each column prefers, and creates it from the factory's EditorModels. Node
 * id delegates draw their texts and choices from one list, made of fixed entries and the current
 * channels.
 */
#include "schemix/editor/propertyeditorfactory.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QStyledItemDelegate>
#include <QTableView>

#include "schemix/editor/channelsmodel.h"
#include "schemix/editor/editorroles.h"
#include "schemix/editor/enumeratedpropertytablemodel.h"
#include "schemix/editor/jointpropertytablemodel.h"
#include "schemix/editor/propertiesmodel.h"
#include "schemix/editor/rangebounddelegate.h"
#include "schemix/editor/rangedpropertytablemodel.h"
#include "schemix/editor/stringofbytespropertytablemodel.h"
#include "schemix/editor/tablemodelpropertyschemix.h"
#include "schemix/scheme/gui/colordelegate.h"
#include "schemix/scheme/gui/comboboxmodeldelegate.h"
#include "schemix/scheme/gui/importicondelegate.h"
#include "schemix/scheme/gui/nodeiddelegate.h"
#include "schemix/scheme/gui/systemmodelcolumn.h"
#include "schemix/scheme/schemeprofile.h"

namespace cc::gui::kvo {

namespace {
// The cast comes before anything is created, so a missing generator or one of another kind returns
// null with nothing to clean up. The model is a child of the editor and the editor a child of
// holder, so deleting the editor also frees the model. The generator is set before the delegates
// are installed, because installDelegates reads the model's columns and headers.
template <typename Model, typename Generator>
SchemeBaseEditor *makeTableEditor(const PropertyEditorFactory &factory, QWidget *holder,
                                  const PropertyItemGeneratorPtr &generator)
{
    auto typed = std::dynamic_pointer_cast<Generator>(generator);
    if (!typed)
        return nullptr;
    auto *editor = new TableModelPropertySchemix(holder);
    auto *model = new Model(editor);
    model->setGenerator(typed);
    editor->setModel(model);
    factory.installDelegates(editor->tableView(), model);
    return editor;
}
} // namespace

SchemeBaseEditor *PropertyEditorFactory::editorForColumn(QWidget *holder,
                                                         const std::shared_ptr<SystemModelColumn> &column) const
{
    if (!column)
        return nullptr;
    switch (column->type()) {
    case RepresentationType::Joint:
        return makeTableEditor<JointPropertyTableModel, JointItemsGenerator>(*this, holder, column->generator());
    case RepresentationType::Enumerated:
        return makeTableEditor<EnumeratedPropertyTableModel, EnumeratedGenerator>(*this, holder,
                                                                                  column->generator());
    case RepresentationType::Ranged:
        return makeTableEditor<RangedPropertyTableModel, RangedIntegerGenerator>(*this, holder,
                                                                                 column->generator());
    case RepresentationType::StringOfBytes:
        return makeTableEditor<StringOfBytesPropertyTableModel, ByteArrayGenerator>(*this, holder,
                                                                                    column->generator());
    // Other representation types have no table here, so callers must be ready for null.
    default:
        return nullptr;
    }
}

// Delegates are created with the view as parent, because setItemDelegateForColumn does not take
// ownership. They last as long as the view, so calling this again on the same view adds new ones
// without deleting the earlier ones.
void PropertyEditorFactory::installDelegates(QAbstractItemView *view, QAbstractItemModel *model) const
{
    if (!view || !model)
        return;
    for (int column = 0; column < model->columnCount(); ++column) {
        QAbstractItemDelegate *delegate = nullptr;
        switch (preferredDelegateTypeOf(model->headerData(column, Qt::Horizontal, Qt::UserRole))) {
        case PreferredDelegateType::IconFile: {
            auto *icons = new ImportIconDelegate(view);
            // Without a profile the icon delegate is still installed, but no icons folder is set
            // on it.
            if (m_models.profile)
                icons->setIconsFolder(m_models.profile->iconsPath());
            delegate = icons;
            break;
        }
        case PreferredDelegateType::Color:
            delegate = new ColorDelegate(view);
            break;
        case PreferredDelegateType::PropertyChoice: {
            auto *choice = new ComboBoxModelDelegate(view);
            // The choice delegate is given the live properties model, not a copied list as the
            // node id delegate is.
            choice->setModel(m_models.propertiesModel);
            delegate = choice;
            break;
        }
        case PreferredDelegateType::NodeChoice:
            delegate = createNodeIdDelegate(view);
            break;
        case PreferredDelegateType::RangeBound:
            delegate = new RangeBoundDelegate(view);
            break;
        case PreferredDelegateType::Plain:
            delegate = new QStyledItemDelegate(view);
            break;
        }
        // Still null when a NodeChoice column meets a factory without a channels model; the column
        // then keeps the delegate it already had.
        if (delegate)
            view->setItemDelegateForColumn(column, delegate);
    }
}

// The order here is the order of the choices offered. With three channels the list has nine
// entries: "Any", five classes, then the channels in row order.
QList<NodeIdChoice> PropertyEditorFactory::nodeIdChoices() const
{
    QList<NodeIdChoice> choices;
    choices.append({NodeId(), QCoreApplication::translate("PropertyEditorFactory", "Any")});
    // QT_TRANSLATE_NOOP only marks the texts for extraction; the translation happens in the loop
    // below, so it follows the language installed at the time of the call.
    const struct
    {
        DeviceType code;
        const char *text;
    } classes[] = {
        {0x00, QT_TRANSLATE_NOOP("PropertyEditorFactory", "System class")},
        {0x10, QT_TRANSLATE_NOOP("PropertyEditorFactory", "Security class")},
        {0x20, QT_TRANSLATE_NOOP("PropertyEditorFactory", "Executive class")},
        {0x30, QT_TRANSLATE_NOOP("PropertyEditorFactory", "Interface class")},
        {0x40, QT_TRANSLATE_NOOP("PropertyEditorFactory", "Analog class")},
    };
    for (const auto &entry : classes) {
        // Starts from a default NodeId and sets just the class, so the entry stands for the class
        // and not for one channel.
        NodeId id;
        id.setChannelClass(entry.code);
        choices.append({id, QCoreApplication::translate("PropertyEditorFactory", entry.text)});
    }
    if (ChannelsModel *channels = m_models.channelsModel) {
        for (int row = 0; row < channels->rowCount(); ++row) {
            // The id is read through NodeIdRole from column 0, and the name is then looked up by
            // its device id.
            const NodeId id = channels->index(row, 0).data(NodeIdRole).value<NodeId>();
            choices.append({id, channels->channelName(id.deviceId())});
        }
    }
    return choices;
}

// The choices are gathered once, when the delegate is made. This function does not connect it to
// the channels model, so channels added or renamed later appear only in a delegate created
// afterwards.
NodeIdDelegate *PropertyEditorFactory::createNodeIdDelegate(QObject *parent) const
{
    if (!m_models.channelsModel)
        return nullptr;
    auto *delegate = new NodeIdDelegate(parent);
    NodeIdTexts texts;
    ComboBoxItems items;
    // Each choice feeds both lists, one mapping id to text and one offering text with the id as
    // its value, so a picked item and the text for its id agree.
    for (const NodeIdChoice &choice : nodeIdChoices()) {
        texts.append({choice.id, choice.text});
        items.append({choice.text, QIcon(), QVariant::fromValue(choice.id)});
    }
    delegate->setNodeTexts(texts);
    delegate->setOptions(0x100);
    delegate->setItems(items);
    return delegate;
}

} // namespace cc::gui::kvo

#pragma once

#include <QHash>
#include <vector>

#include "schemix/scheme/gui/propertyitemgenerator.h"

namespace cc::gui {

using ByteCodeTexts = QHash<quint8, QString>;

// Byte strings travel as std::vector<unsigned char> (meta type "std::vector<uchar>").

// Shows a byte string as one text per byte code; three device kinds have
// fixed layouts of their own.
class ByteArrayGenerator : public PropertyItemGenerator
{
public:
    ByteCodeTexts codeTexts() const { return m_codeTexts; }
    void setCodeTexts(const ByteCodeTexts &texts) { m_codeTexts = texts; }
    // "?code?" (hex) when the code has no text, or an empty one.
    QString codeText(quint8 code) const;
    // Each byte's text and a blank; a single value gives its text alone.
    QString formatBytes(const QVariant &value) const;

    // {hex code: text}
    QVariant toVariant() const override;
    void fromVariant(const QVariant &data) override;
    // Never none.
    NodePropertyItem *itemForValue(const NodeId &node, const QVariant &value,
                                   const QVariant &newValue) const override;

private:
    ByteCodeTexts m_codeTexts;
};

} // namespace cc::gui

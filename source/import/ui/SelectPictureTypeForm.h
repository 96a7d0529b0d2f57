#pragma once
// The dialog in which the user ticks the picture types (0..20) a commit may
// embed. The conversions of such sets live in import/PictureTypeSet.h; the
// class methods here name them as the commit wizard calls them.
#include "core/ui/DialogBaseForm.h"
#include "import/PictureTypeSet.h"

#include <QList>

class QCheckBox;
class QPushButton;

class TSelectPictureTypeForm : public TDialogBaseForm {
    Q_OBJECT
public:
    explicit TSelectPictureTypeForm(QWidget* parent = nullptr);

    static QString AllTypesText() { return PictureTypesAllText(); }
    static quint32 AllTypesSet() { return PictureTypesAllSet(); }
    static quint32 ParseTypeList(const QString& text) { return PictureTypeTextToSet(text); }
    static QString TypeSetToText(quint32 set) { return PictureTypeSetToText(set); }
    static QString TypeSetToDisplayText(quint32 set) { return PictureTypeSetToDisplayText(set); }

    void SetSelectedTypes(quint32 set);
    quint32 GetSelectedTypes() const;
    void Button1Click();

    QPushButton* Button1 = nullptr;
    QList<QCheckBox*> Boxes;

protected:
    void FormCreate() override;

private:
    void buildBoxes();
};

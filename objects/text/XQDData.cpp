#include "XQDData.h"

#include "UFieldInfo.h"
#include "XQLanguageResource.h"

TXQData::TXQData(TXQDesignSurface *AOwner)
    : TXQCustomLabel(AOwner), FDataLink([this] { FieldActiveChange(); }, [this] { FieldDataChange(); })
{
    FObjectType = otData;
    FObjectName = GetLangText(30);
    FDataLink.SetDataSource(AOwner ? AOwner->DataSource() : nullptr);
}

void TXQData::SetDataSource(TXQRecordSource *Source)
{
    FDataLink.SetDataSource(Source);
    FieldDataChange();
}

void TXQData::SetDataField(const QString &Value)
{
    FDataField = Value;
    FieldActiveChange();
    FieldDataChange();
}

void TXQData::FieldActiveChange()
{
    if (FDataLink.Active()) {
        if (FDataLink.SourceHasField(FDataField)) {
            FDataLink.SetFieldName(FDataField);
            return;
        }
        FDataLink.SetFieldName(QString());
        ShowText(QLatin1Char('[') + FDataField + QLatin1String("] ERROR !!"));
        return;
    }
    FDataLink.SetFieldName(QString());
    ShowText(QLatin1Char('[') + FDataField + QLatin1Char(']'));
}

void TXQData::FieldDataChange()
{
    // The member shown is no edit of the design: the file keeps the field.
    if (FDataLink.HasField() && FDataLink.Active())
        ShowText(FDataLink.DisplayText());
    if (FAutoSize && FDesigner)
        FDesigner->UpdateSelectedObject(this);
}

bool TXQData::ShowPropertyEditor(int Mode)
{
    if (!FDataLink.Active())
        return false;
    return RunFieldInfoDialog(*this, Mode, FDesigner ? FDesigner->DialogOwner() : nullptr);
}

void TXQData::Print(TXQPCanvas &Canvas, long double OriginLeft, long double OriginTop, long double ClipAdjX,
                    long double ClipAdjY)
{
    // The record the print run stands on, whether or not its move was
    // announced (a data set whose controls are disabled stays quiet).
    if (FDataLink.HasField() && FDataLink.Active()) {
        const QString text = FDataLink.DisplayText();
        if (text != Caption())
            ShowText(text);
    }
    PrintText(Canvas, GetCaptionText(), OriginLeft, OriginTop, ClipAdjX, ClipAdjY);
}

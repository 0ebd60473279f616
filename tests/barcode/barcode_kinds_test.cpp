// The barcode kinds reach the design-object factory and a page places them
// with its drawing tool.
#include "ModalRunner.h"
#include "XQBarcodeKinds.h"
#include "XQDObjectFactory.h"
#include "XQZipBarcode.h"
#include "XQZipBarcodeDialog.h"
#include "barcode_page_helpers.h"

#include <QLineEdit>
#include <gtest/gtest.h>

TEST(BarcodeKinds, FactoryMakesRegisteredKinds)
{
    RegisterBarcodeObjectKinds();
    EXPECT_TRUE(ObjectKindBuilt(otZipBarcode));
    auto zip = CreateDesignObject(otZipBarcode, nullptr);
    ASSERT_NE(dynamic_cast<TXQZipBarcode *>(zip.get()), nullptr);
    EXPECT_EQ(zip->ObjectType(), otZipBarcode);
    // Every object kind has its class now; a kind that is no object still
    // makes nothing.
    EXPECT_FALSE(ObjectKindBuilt(otGroupInfo));
    EXPECT_EQ(CreateDesignObject(otGroupInfo, nullptr), nullptr);
}

TEST(BarcodeKinds, PageToolPlacesPostalBarcode)
{
    RegisterBarcodeObjectKinds();
    TXQDesigner page;
    ScriptedModalRunner runner;
    ScopedModalRunner scope(runner);
    runner.onDialog = [](QDialog &d) {
        static_cast<TfrmZipBarCode &>(d).edBarCode->setText(QStringLiteral("123-456"));
        return int(QDialog::Accepted);
    };
    ClickWithTool(page, otZipBarcode, 100, 100);
    ASSERT_EQ(page.ObjectCount(), 1);
    auto *zip = dynamic_cast<TXQZipBarcode *>(page.Objects().back());
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(runner.dialogCount, 1);
    EXPECT_EQ(zip->SymbolString(), "6543219");
    EXPECT_TRUE(zip->Visible());

    // A cancelled dialog places nothing.
    runner.onDialog = [](QDialog &) { return int(QDialog::Rejected); };
    ClickWithTool(page, otZipBarcode, 200, 150);
    EXPECT_EQ(page.ObjectCount(), 1);
}

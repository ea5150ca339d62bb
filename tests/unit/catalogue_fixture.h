// A fresh key store with the tool's catalogue keys built, for the tests of
// the catalogue and of the printers that read it.
#pragma once

#include <gtest/gtest.h>

#include "platform/key_store.h"
#include "tool/constants/constants.h"
#include "tool/context/tool_context.h"

class CatalogueFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetKeyStore();
        m_context.InitRegistryTree(kToolTitle, kToolName, kToolVersion, kModelNumber, kFirmwareList,
                                   kHardwareList);
    }
    void TearDown() override { ResetKeyStore(); }

    CToolContext m_context;
};

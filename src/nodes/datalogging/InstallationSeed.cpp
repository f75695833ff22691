#include "nodes/datalogging/InstallationSeed.h"

#include <fstream>

#include "nodes/datalogging/LogFileOps.h"
#include "platform/PathMap.h"

namespace detail_InstallationSeed {

// One page per log: the run's verdict, station and unit, then one table per
// test with its inputs and results.
const char* const kCombined = R"XSL(<?xml version="1.0" encoding="UTF-8"?>
<!-- Result log as one HTML page: run summary, station and unit, then every
     test with its verdict, inputs and results. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:variable name="run" select="/source/TestCollection"/>

  <xsl:template match="/">
    <html>
      <head>
        <title>Result log <xsl:value-of select="$run/UUT/ID"/></title>
        <style>
          body { font-family: sans-serif; }
          table { border-collapse: collapse; margin-bottom: 1em; }
          th, td { border: 1px solid #999; padding: 2px 6px; text-align: left; }
          .PASS { color: #060; font-weight: bold; }
          .FAIL { color: #a00; font-weight: bold; }
        </style>
      </head>
      <body>
        <h1>Result log: <span class="{$run/PassFail/DI/V}"><xsl:value-of select="$run/PassFail/DI/V"/></span></h1>
        <table>
          <tr><th>Unit</th><td><xsl:value-of select="$run/UUT/ID"/></td></tr>
          <tr><th>Unit type</th><td><xsl:value-of select="$run/UUT/Type"/></td></tr>
          <tr><th>Test tree</th><td><xsl:value-of select="$run/Image/DI/N"/></td></tr>
          <tr><th>Tester</th><td><xsl:value-of select="$run/Tester/Name"/> (<xsl:value-of select="$run/Tester/Type"/>)</td></tr>
          <tr><th>Date</th><td><xsl:value-of select="concat($run/Date/YYYY, '-', $run/Date/MM, '-', $run/Date/DD)"/></td></tr>
          <tr><th>Start</th><td><xsl:value-of select="concat($run/Time/Start/HH, ':', $run/Time/Start/MM, ':', $run/Time/Start/SS)"/></td></tr>
          <tr><th>Tests</th><td><xsl:value-of select="count($run/Test)"/>, failed: <xsl:value-of select="count($run/Test[PassFail/DI/V = 'FAIL'])"/></td></tr>
        </table>
        <xsl:if test="$run/Tester/PCConfig/DI">
          <h2>Station</h2>
          <table>
            <xsl:for-each select="$run/Tester/SWConfigInfo/Versions/DI | $run/Tester/PCConfig/DI | $run/Tester/EquipmentConfig/DI">
              <tr><th><xsl:value-of select="N"/></th><td><xsl:value-of select="V"/></td></tr>
            </xsl:for-each>
          </table>
        </xsl:if>
        <h2>Tests</h2>
        <table>
          <tr><th>#</th><th>Test</th><th>Verdict</th></tr>
          <xsl:for-each select="$run/Test">
            <tr>
              <td><xsl:value-of select="position()"/></td>
              <td><xsl:value-of select="Name"/></td>
              <td class="{PassFail/DI/V}"><xsl:value-of select="PassFail/DI/V"/></td>
            </tr>
          </xsl:for-each>
        </table>
        <xsl:apply-templates select="$run/Test"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="Test">
    <h3><xsl:value-of select="Name"/> <span class="{PassFail/DI/V}"> <xsl:value-of select="PassFail/DI/V"/></span></h3>
    <xsl:if test="DataSetCollection/DataSet/Inputs/DI">
      <table>
        <tr><th>Input</th><th>Value</th><th>Units</th></tr>
        <xsl:for-each select="DataSetCollection/DataSet/Inputs/DI">
          <tr><td><xsl:value-of select="N"/></td><td><xsl:value-of select="V"/></td><td><xsl:value-of select="U"/></td></tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:if test="DataSetCollection/DataSet/Outputs/Result">
      <table>
        <tr><th>Result</th><th>Value</th><th>Units</th><th>Min</th><th>Max</th><th>Status</th></tr>
        <xsl:for-each select="DataSetCollection/DataSet/Outputs/Result">
          <tr>
            <td><xsl:value-of select="DI/N"/></td>
            <td><xsl:value-of select="DI/V"/></td>
            <td><xsl:value-of select="DI/U"/></td>
            <td><xsl:value-of select="Limits/Min"/></td>
            <td><xsl:value-of select="Limits/Max"/></td>
            <td class="{Limits/PassFail/DI/V}"><xsl:value-of select="Limits/PassFail/DI/V"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:for-each select="DataSetCollection/DataSet/Exceptions/Exception">
      <p class="FAIL"><xsl:value-of select="@Name"/>: <xsl:value-of select="Description"/></p>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
)XSL";

// The short form: the run's verdict and one row per result.
const char* const kBasic = R"XSL(<?xml version="1.0" encoding="UTF-8"?>
<!-- Result log as a short HTML page: the verdict and one row per result. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/">
    <html>
      <head><title>Result log</title></head>
      <body>
        <p>Unit: <xsl:value-of select="/source/TestCollection/UUT/ID"/>,
           result: <b><xsl:value-of select="/source/TestCollection/PassFail/DI/V"/></b></p>
        <table border="1">
          <tr><th>Test</th><th>Name</th><th>Value</th><th>Units</th><th>Min</th><th>Max</th><th>Status</th></tr>
          <xsl:for-each select="//Test/DataSetCollection/DataSet/Outputs/Result">
            <tr>
              <td><xsl:value-of select="ancestor::Test/Name"/></td>
              <td><xsl:value-of select="DI/N"/></td>
              <td><xsl:value-of select="DI/V"/></td>
              <td><xsl:value-of select="DI/U"/></td>
              <td><xsl:value-of select="Limits/Min"/></td>
              <td><xsl:value-of select="Limits/Max"/></td>
              <td><xsl:value-of select="Limits/PassFail/DI/V"/></td>
            </tr>
          </xsl:for-each>
        </table>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
)XSL";

}  // namespace detail_InstallationSeed

const std::vector<InstalledStylesheet>& InstalledStylesheets() {
    static const std::vector<InstalledStylesheet> sheets = {
        {"HTML_KIVRA_Combined.xsl", detail_InstallationSeed::kCombined},
        {"HTML_KIVRA_Basic.xsl", detail_InstallationSeed::kBasic},
    };
    return sheets;
}

void SeedInstallationRoot() {
    for (const char* folder : {"C:\\Zentrova\\", "C:\\Zentrova\\KIVRA\\", "C:\\Zentrova\\KIVRA\\Temp\\"})
        log_file_ops::CreateFolders(folder);
    const std::string databases = "C:\\Zentrova\\KIVRA\\Databases\\";
    if (!log_file_ops::CreateFolders(databases)) return;
    for (const InstalledStylesheet& sheet : InstalledStylesheets()) {
        const std::string path = databases + sheet.fileName;
        if (log_file_ops::Exists(path)) continue;
        std::ofstream file(platform::MapPath(path), std::ios::binary);
        file << sheet.text;
    }
}

#pragma once
// "FichaEmpresas": the form on which a company records everything the agency asks of it, on
// nine tabs. Which fields are mandatory follows the kinds of supplier ticked; Giro, Localidad and
// the countries are chosen from their tables; the attachments are copied into the attachment
// folder under names built from the RUT; the tabs list the company's bank accounts, financial
// statements, track records and BIM data. OK validates the company (the validation error list
// shows what is missing, and EMP:VALIDADO keeps the outcome), then saves it with its BIM row in
// one transaction; missing data never keeps it from being saved.
//
// The form runs on its caller's thread, with that thread's tables, and sets that thread's
// company type flags, which the child forms it runs there read. Its help window runs on a
// thread of its own.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "dictionary/tables/empresas.h"
#include "framework/browse_manager.h"
#include "framework/window_controller.h"

namespace zev {

struct CountryLookup;

class CompanyForm : public WindowController {
public:
    // `attachmentFolder` is where the attachments are copied (zev.INI's [Adjuntos] Carpeta=).
    CompanyForm(ErrorManager& errors, std::filesystem::path attachmentFolder);
    ~CompanyForm() override;

    Level Init() override;
    Level Release() override;
    void FillDefaults() override;
    // Also shows the code of the line of business that EMP:GIRO names.
    void Reset(bool force = false) override;
    Level OnAccepted(const Event& event) override;
    Level OnCompleted() override;

private:
    // company_form.cpp
    void openTables();
    void describeWindow();
    void rememberHistory();
    void showAsReadOnly();
    int controlNamed(std::string_view name);
    EmpresasRecord& company();
    Level onControl(const Event& event);

    // company_form_boxes.cpp: the supplier-type boxes, the identity documents, the logo, the
    // e-mail address, the attachments and the help.
    void applyTypeBoxes();
    void typeBoxClicked(int control);
    void showIdentityDocuments();
    void showLogo();
    void checkEmail();
    void attach(int button);
    void showHelp();

    // company_form_lookups.cpp
    Level lookUpGiro(bool fromButton);
    Level lookUpLocality(bool fromButton);
    Level lookUpCountry(const CountryLookup& country, bool fromButton);
    void showGiroCode();

    // company_form_lists.cpp
    void addTabLists();
    void showTabLists();
    void completeBimData();

    // company_form_save.cpp
    FileManager* ensureBimRow();
    bool validate(bool saving);

    std::filesystem::path attachmentFolder_;
    ToolbarManager toolbar_;
    WindowResizer resizer_;
    std::vector<std::unique_ptr<BrowseManager>> lists_;  // one per list on the tabs
    BrowseManager* bimList_ = nullptr;                   // the company's BIM row
    SaveCompanion bimRow_;
};

// Runs the company form for `request` (insert, change, delete or view) on the calling thread.
Response runCompanyForm(ErrorManager& errors, const std::filesystem::path& attachmentFolder,
                        Request request);

}  // namespace zev

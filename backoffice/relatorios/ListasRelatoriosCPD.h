#pragma once
// The filter lists the back office's reports share: the places the user sees and the sales hierarchy.
// Each gives columns "id" and "nome".
#include <QString>

namespace backoffice {

// What a list of places leaves out: nothing; the deactivated places it lists (regionals, administrative
// branches, branches); or every place of a deactivated branch or company.
enum class SemDesativados { Nenhum, ProprioLocal, FilialOuEmpresa };

// Places come from the branches visible to :usuario; :reg and :fa choose the regional and the
// administrative branch (0: any).
QString SqlRegionaisVisiveis(SemDesativados sem = SemDesativados::Nenhum);
QString SqlFiliaisAdmVisiveis(SemDesativados sem = SemDesativados::Nenhum);
QString SqlFiliaisVisiveis(SemDesativados sem = SemDesativados::Nenhum);
QString SqlGerentesComerciais();   // "GECOM": open career at a post of type 5, and the adhesion commissions' managers
QString SqlSupervisoresVendas();   // "SUCRE": open career at a post of type 3 or 4, and the posts 72, 182 and 321
QString SqlTecnicosVendas();       // post 266

} // namespace backoffice

#pragma once
// The datasets and variables of the two request reports: the contractual change ("SolicitacaoAlteracaoContratual")
// and the add-on term ("TermoAditivo").
#include <QString>
#include <memory>

namespace db { class Connection; class Query; }
namespace report { class Report; }

namespace backoffice {

// The texts the change report computes from the change's flags.
QString OperacaoTitular(bool corrige, bool substitui, bool viraDependente, bool externo, bool saiDoContrato);
QString OperacaoFuncionario(bool alteraFuncionario);
QString OperacaoAlteracaoEnderecoCobranca(bool inclui, bool exclui, bool altera);

// Loads "SolicitacaoAlteracaoContratual" with the request's datasets; null (and the reason in `erro`) when
// the template is missing or the request has no change record. The query returned feeds the report: keep it
// while the report is rendered.
std::unique_ptr<db::Query> PreparaAlteracaoContratual(report::Report &r, db::Connection *conn, int idSolicitacao, QString *erro = nullptr);
// Loads "TermoAditivo" with at most three add-ons of the request and the sums in words.
std::unique_ptr<db::Query> PreparaTermoAditivo(report::Report &r, db::Connection *conn, int idSolicitacao, QString *erro = nullptr);

} // namespace backoffice

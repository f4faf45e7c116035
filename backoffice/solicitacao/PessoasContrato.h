#pragma once
// The persons of a plan contract a request may pick: its living holder, its dependants (deceased ones
// too, with their death date) and, when a cemetery contract is given, that contract's holder.
#include <QString>

#include <memory>

namespace db {
class Connection;
class Query;
} // namespace db

namespace backoffice {

// The number of the plan contract linked to the cemetery contract number `contratoCemiterio`; "0" when
// there is none (or the text is not a number).
QString ContratoPlanoDoCemiterio(db::Connection *conn, const QString &contratoCemiterio);

// One open query ordered by name, a row per role (a person who is both holder and dependant comes twice).
// Columns: idPessoa, nmPessoa, dtNascimento, dtFalecimento, cdCPF, cdRG, dsApelido, cdCPFF (formatted),
// nmReligiao, nmProfissao, dsEstadoCivil ('' when none), cdTelefones, cdFoneSMS, dsParentesco ('' unless a
// dependant with a kinship), Idade, idLogradouro, nnEndereco, dsComplemento, dsPontoRef (the plan contract's
// billing address for its holder, the residence for a dependant, the cemetery contract's address for its
// holder), idParentesco (0 unless a dependant with a kinship). The contract numbers are texts as the
// callers hold them; one that is not a number matches nothing. `contratoCemiterio` "0" leaves it out.
std::unique_ptr<db::Query> PessoasContrato(db::Connection *conn, const QString &contratoTavoro,
                                           const QString &contratoCemiterio = QStringLiteral("0"));

} // namespace backoffice

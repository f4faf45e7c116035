#pragma once
// SMS phone update of a contract's living persons: the typed number's checks and format, the persons,
// and the save of one person's new number with its contract event.
#include <QList>
#include <QString>

namespace db { class Connection; }
class TSessaoUsuario;

namespace aftersales {

// The typed mobile number (digits only): empty when accepted, else the refusal ("Informe o Telefone
// Completo" for fewer than eleven digits, "Telefone Incorreto!" when the third digit is not 9).
QString ValidaCelular(const QString &digitos);
// "(85) 9 9999-0000" from "85999990000".
QString FormataCelular(const QString &digitos);

struct PessoaFone {
    int idPessoa = 0;
    QString Tipo, nmPessoa, cdFoneSMS, Fone;   // Fone: the current number as the database formats it
};

// The contract's persons without a death date, holder first, in their order.
QList<PessoaFone> PessoasDoContrato(int idContrato, db::Connection *c = nullptr);

// Records the person's new number (carried into the person's SMS phone) and the contract event that
// tells the old and the new number, in one transaction.
void GravaNovoFone(const TSessaoUsuario &sessao, int idContrato, const PessoaFone &pessoa, const QString &novoDigitos,
                   db::Connection *c = nullptr);

} // namespace aftersales

#pragma once
// The partner's main record: the display name of its stored files, the password digest, the save's
// checks in their order, and the contract file's upload around the save.
#include <QString>
#include <functional>
#include <optional>

class TAvisos;
namespace net { class TArmazenamento; }

namespace convenios {

// Cloud folders of the partners' files.
inline const QString kPastaContrato = QStringLiteral("contrato-conveniado/");
inline const QString kPastaLogos = QStringLiteral("conveniados/");

// The name a stored file is shown by: the stored name from its 17th character on (after the
// "yymmddhhnnsszzz-" stamp), trimmed.
QString NomeExibido(const QString &nomeNaNuvem);

// The upper-case MD5 digest the partners' portal reads.
QString DigestoSenha(const QString &senha);

// What the main page holds when it is saved.
struct TDadosConveniado {
    bool inclusao = true;
    int idConveniado = 0;
    bool flPessoaFisica = false;
    QString nmConveniado, cdCPF, nmLogin, dsTelefone1, dsTelefone2, nmContato1, nmContato2, cdFoneWhats;
    QString senhaDigitada;     // the password box; empty and untouched on an alteration keeps the stored one
    bool senhaTocada = false;
    int idFilial = 0, idCategoria = 0;
    QString nmArquivoContrato; // the contract's stored name after the save (chosen or kept)
};

// The first failed check of the save: its message, the control to focus (by object name) and whether
// the box carries the error icon.
struct TRecusa {
    QString mensagem;
    QString campo;
    bool erro = false;
};

// The save's ten checks, in order. `loginEmUso` answers whether another partner has the login (ignoring
// case).
std::optional<TRecusa> ValidaConveniado(const TDadosConveniado &d, const std::function<bool(const QString &)> &loginEmUso);

// Whether a partner other than `idConveniado` has the login, ignoring case (on the main connection).
bool LoginEmUso(const QString &login, int idConveniado);

// The password the save sends: null when untouched on an alteration, the digest of the box otherwise.
QString SenhaParaGravar(const TDadosConveniado &d);

// Saves the partner with its contract file. A newly chosen file (`arquivoLocal` not empty) is uploaded
// under the folder as `nomeNovo` before `grava` runs; when `grava` fails the uploaded object is deleted
// again; when it commits, the replaced object `nomeAntigo` (if any and different) is deleted. Storage
// failures are told through `avisos`. True when the record was saved.
bool GravaComContrato(net::TArmazenamento &arm, const QString &bucket, const QString &arquivoLocal,
                      const QString &nomeNovo, const QString &nomeAntigo, const std::function<bool()> &grava,
                      TAvisos &avisos);

// Deletes the partner through `exclui` and, only when it committed, its contract object.
bool ExcluiComContrato(net::TArmazenamento &arm, const QString &bucket, const QString &nomeContrato,
                       const std::function<bool()> &exclui, TAvisos &avisos);

} // namespace convenios

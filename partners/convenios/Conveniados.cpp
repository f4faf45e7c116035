/*
 * Checks a partner's data before saving and keeps the stored contract file in step with the
 * database row. The database work arrives as callbacks, so the functions here fix the order around
 * it: upload, save, then remove the object no longer needed; on deletion, the row goes first and
 * the object after it. Callers are expected to run ValidaConveniado beforehand, since the saving
 * function does not call it.
 */
#include "partners/convenios/Conveniados.h"

#include "core/Senha.h"
#include "core/db/Query.h"
#include "core/net/Armazenamento.h"
#include "core/net/Segredos.h"
#include "core/ui/Avisos.h"
#include "core/util/Validadores.h"

#include <exception>

namespace convenios {

// The stamp is 15 characters plus a hyphen, 16 in all, so a name no longer than that comes out
// empty.
QString NomeExibido(const QString &nomeNaNuvem) { return nomeNaNuvem.mid(16).trimmed(); }

QString DigestoSenha(const QString &senha) { return GeraMD5(senha).toUpper(); }

// Stops at the first failure, so the order of the checks decides which message the user sees. The
// login lookup comes late and is reached only when the checks before it have passed.
std::optional<TRecusa> ValidaConveniado(const TDadosConveniado &d, const std::function<bool(const QString &)> &loginEmUso)
{
    auto recusa = [](const char *msg, const char *campo, bool erro = false) {
        return std::optional<TRecusa>(TRecusa{QString::fromUtf8(msg), QString::fromLatin1(campo), erro});
    };
    if (d.nmConveniado.trimmed().isEmpty())
        return recusa("O nome do Conveniado é Obrigatório!", "edtNmConveniado");
    if (d.flPessoaFisica) {
        QString cpf = d.cdCPF;
        cpf.remove(QLatin1Char('.')).remove(QLatin1Char('-'));
        cpf = cpf.trimmed();
        // The all-zero number is refused explicitly because it satisfies the check-digit
        // arithmetic.
        if (cpf.isEmpty() || !util::ValidaCPF(cpf) || cpf == QLatin1String("00000000000"))
            return recusa("O CPF é Obrigatório E/OU foi Informado Errado!", "edtCdCPF");
    } else {
        QString cnpj = d.cdCPF;
        cnpj.remove(QLatin1Char('.')).remove(QLatin1Char('-')).remove(QLatin1Char('/'));
        cnpj = cnpj.trimmed();
        if (cnpj.isEmpty() || !util::ValidaCNPJ(cnpj))
            return recusa("O CNPJ é Obrigatório E/OU foi Informado Errado!", "edtCdCPF");
    }
    if (d.idFilial <= 0)
        return recusa("Informa a Filial!", "cbbFilial", true);
    if (d.idCategoria <= 0)
        return recusa("Informa a Categoria!", "cbbCategoria", true);
    if (d.nmLogin.trimmed().isEmpty())
        return recusa("O Login do Conveniado é Obrigatório!", "EdtNmLogin");
    // An alteration with an untouched box passes, and SenhaParaGravar then returns a null string
    // for it. The text is not trimmed, so spaces count as characters.
    if (d.senhaDigitada.isEmpty() && (d.inclusao || d.senhaTocada))
        return recusa("A Senha do Conveniado é Obrigatório!", "EdtDsSenha");
    if (d.nmContato1.trimmed().isEmpty() && d.dsTelefone1.trimmed().isEmpty() && d.nmContato2.trimmed().isEmpty()
        && d.dsTelefone2.trimmed().isEmpty())
        return recusa("Informe Pelo Menos 1 dos Contatos!", "edtNmContato1");
    if (d.cdFoneWhats.trimmed().isEmpty())
        return recusa("O WhatsApp Responsável é Obrigatório!", "medtFoneSMS");
    // An empty callback skips this check.
    if (loginEmUso && loginEmUso(d.nmLogin.trimmed()))
        return TRecusa{QStringLiteral("Já existe um Conveniado com o login '") + d.nmLogin.trimmed()
                           + QStringLiteral("'. Não é possível gravar."),
                       QStringLiteral("EdtNmLogin"), true};
    if (d.nmArquivoContrato.trimmed().isEmpty())
        return recusa("O Anexo do Contrato é obrigatório!", "edtArquivoContrato");
    return std::nullopt;
}

bool LoginEmUso(const QString &login, int idConveniado)
{
    db::Query q;
    // Leaving out the partner's own row lets an alteration keep its current login.
    q.setSQL(QStringLiteral("select count(*) from conConveniado where lower(nmLogin) = lower(:login)"
                            " and idConveniado <> :id"));
    q.setParam(QStringLiteral("login"), login.trimmed());
    q.setParam(QStringLiteral("id"), idConveniado);
    q.open();
    return q.field(0).asInteger() > 0;
}

QString SenhaParaGravar(const TDadosConveniado &d)
{
    if (!d.inclusao && !d.senhaTocada)
        return QString();
    return DigestoSenha(d.senhaDigitada);
}

bool GravaComContrato(net::TArmazenamento &arm, const QString &bucket, const QString &arquivoLocal,
                      const QString &nomeNovo, const QString &nomeAntigo, const std::function<bool()> &grava,
                      TAvisos &avisos)
{
    // The upload comes before the save so that a row is not committed naming an object that failed
    // to upload; every failure in this block returns before grava runs.
    const bool novo = !arquivoLocal.isEmpty();
    if (novo) {
        bool enviado = false;
        try {
            // The specific handler has to stand before the std::exception one, as handlers are
            // tried in order.
            enviado = arm.AWS_S3_EnviarArquivo(bucket, arquivoLocal, kPastaContrato + nomeNovo);
        } catch (const net::NaoConfigurado &e) {
            avisos.Erro(QString::fromUtf8(e.what()));
            return false;
        } catch (const std::exception &) {
            avisos.Erro(QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!"));
            return false;
        }
        if (!enviado) {
            avisos.Aviso(QStringLiteral("Houve um erro ao enviar o arquivo do Anexo do Contrato!"));
            return false;
        }
    }
    bool gravou = false;
    // An exception from grava counts as a failed save and goes no further, so the clean-up below
    // still runs.
    try {
        gravou = grava();
    } catch (...) {
        gravou = false;
    }
    // The object belongs to the row that names it: a new one goes when the save failed, the old one
    // only once its replacement is committed.
    const QString sobra = gravou ? (novo && nomeAntigo.trimmed() != nomeNovo ? nomeAntigo.trimmed() : QString())
                                 : (novo ? nomeNovo : QString());
    // Saving a.pdf over b.pdf removes b.pdf; saving under the same name or without a new file
    // removes nothing. A failed save removes the a.pdf just uploaded, or nothing if none was
    // chosen.
    if (!sobra.isEmpty()) {
        try {
            arm.AWS_S3_DeletarArquivo(bucket, kPastaContrato + sobra);
        } catch (const std::exception &e) {
            // A failed removal is reported but leaves the result alone, because the row's outcome
            // is already settled.
            avisos.Erro(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()));
        }
    }
    return gravou;
}

bool ExcluiComContrato(net::TArmazenamento &arm, const QString &bucket, const QString &nomeContrato,
                       const std::function<bool()> &exclui, TAvisos &avisos)
{
    // The row goes first: if it stays, it still names the object, which must then stay too.
    if (!exclui())
        return false;
    if (!nomeContrato.trimmed().isEmpty()) {
        try {
            arm.AWS_S3_DeletarArquivo(bucket, kPastaContrato + nomeContrato.trimmed());
        } catch (const std::exception &e) {
            avisos.Erro(QStringLiteral("ERRO: ") + QString::fromUtf8(e.what()));
        }
    }
    // True tells that the row is gone, even when removing the object failed.
    return true;
}

} // namespace convenios

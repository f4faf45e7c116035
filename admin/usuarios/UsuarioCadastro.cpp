/*
 * Checks and saves one user record. Valida comes first: it normalises the login, checks login,
 * dates and password, and may change the DadosUsuario it is given, so the caller must pass that
 * same struct on to Grava. Grava turns the typed texts into values, then runs the insert or update
 * procedure and the follow-up access changes in one transaction. LeData and DigestSenha give null
 * a meaning of its own: no date entered, or keep the stored password. Nothing here holds state
 * between calls.
 */
#include "admin/usuarios/UsuarioCadastro.h"
#include "admin/grupos/ChamadaProc.h"
#include "core/AlteracaoSenha.h"
#include "core/DM.h"
#include "core/Geral.h"
#include "core/db/Consulta.h"
#include "core/PapeisBanco.h"
#include "core/Senha.h"
#include "core/db/Query.h"

#include <QRegularExpression>

// Three results are possible: a text without digits, such as slashes and blanks, gives a valid but
// null date; 31/02 of whatever year gives an invalid QVariant; a real date gives that date.
// Callers test isValid for an error and isNull for an empty field, so the two must stay distinct.
QVariant UsuarioCadastro::LeData(const QString &texto)
{
    static const QRegularExpression digito(QStringLiteral("\\d"));
    if (!texto.contains(digito))
        return QVariant(QMetaType(QMetaType::QDate));
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QVariant(d) : QVariant();
}

// Empty and unreadable texts are left alone, as is a date equal to the limit. With a server date
// of 10 March the limit is 10 March of the next year: the 11th is rewritten to the 10th, the 10th
// stays.
bool UsuarioCadastro::AjustaVencimento(QString &texto, const QDate &hoje)
{
    const QVariant v = LeData(texto);
    if (!v.isValid() || v.isNull())
        return false;
    const QDate limite = LimiteVencimento(hoje);
    if (v.toDate() <= limite)
        return false;
    texto = limite.toString(QStringLiteral("dd/MM/yyyy"));
    return true;
}

QString UsuarioCadastro::Placeholder()
{
    return SenhaGravadaNaCaixa();
}

QVariant UsuarioCadastro::DigestSenha(const QString &digitada, bool flSenhaGravada)
{
    // The placeholder counts as unchanged only when a password is stored; for a new user the same
    // text is taken as a typed password.
    if (flSenhaGravada && digitada == Placeholder())
        return QVariant(QMetaType(QMetaType::QString));
    // The role's password is set from its SCRAM verifier: the password itself never reaches the server.
    return papeis::NovoVerificador(digitada);
}

bool UsuarioCadastro::LoginEmUso(const QString &login, int idPessoa)
{
    return db::Volte(QStringLiteral("select count(*) as n from segUsuario"
                                    " where upper(nmLogin) = upper(:login) and idPessoa <> :id"),
                     QStringLiteral("n"),
                     QVariantMap{{QStringLiteral("login"), login.trimmed()}, {QStringLiteral("id"), idPessoa}})
               .toInt() > 0;
}

static UsuarioCadastro::Resultado falha(const QString &msg, const QString &campo)
{
    UsuarioCadastro::Resultado r;
    r.ok = false;
    r.mensagem = msg;
    r.campo = campo;
    return r;
}

UsuarioCadastro::Resultado UsuarioCadastro::Valida(TGeral &contexto, Modo modo, DadosUsuario &d)
{
    Resultado r;
    const QDate hoje = contexto.DataServidor().date();
    d.nmLogin = d.nmLogin.trimmed().toUpper();
    // A new user's password expires today, whatever was typed.
    if (modo == Inclusao)
        d.dtVencimentoSenha = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    if (d.nmLogin.isEmpty())
        return falha(QStringLiteral("Informe o login do usuário."), QStringLiteral("EdtNmLogin"));
    // Passing 0 for a new user keeps his own idPessoa from being excluded: otherwise a person who
    // is already a user under this login would be left out of the count and the login would seem
    // free.
    if (LoginEmUso(d.nmLogin, modo == Inclusao ? 0 : d.idPessoa))
        return falha(QStringLiteral("Já existe um usuário com o login '%1'. Não é possível gravar.").arg(d.nmLogin),
                     QStringLiteral("EdtNmLogin"));
    if (!LeData(d.dtInativo).isValid())
        return falha(QStringLiteral("A data do campo 'Inativo Desde' está errada!"), QStringLiteral("EdtDtInativo"));
    if (!LeData(d.dtVencimentoSenha).isValid())
        return falha(QStringLiteral("A data do campo 'Vencimento da Senha' está errada!"),
                     QStringLiteral("EdtDtVencimentoSenha"));
    if (modo == Inclusao && d.idPessoa <= 0)
        return falha(QStringLiteral("Escolha a pessoa do novo usuário."), QStringLiteral("EdtNmPessoa"));
    // A password typed by the administrator obeys the same rule as one the user chooses.
    const bool senhaNova = !d.flSenhaGravada || d.senhaDigitada != Placeholder();
    // The condition is the exact opposite of the one in DigestSenha, so a password about to be
    // stored has passed verificaNovaSenha. An emptied field on a saved user differs from the
    // placeholder and is checked too.
    if (senhaNova) {
        AlteracaoDeSenha regra(contexto, false);
        regra.carregaParametros();
        const QString msg = regra.verificaNovaSenha(d.senhaDigitada);
        if (!msg.isEmpty())
            return falha(msg, QStringLiteral("EdtDsSenha"));
    }
    // An include skips this because its expiry was set to today above, which cannot exceed the
    // limit.
    if (modo == Alteracao && AjustaVencimento(d.dtVencimentoSenha, hoje))
        r.avisos << QString::fromUtf8(MsgAjusteVencimento);
    r.idPessoa = d.idPessoa;
    return r;
}

UsuarioCadastro::Resultado UsuarioCadastro::Grava(Modo modo, DadosUsuario &d, const QList<int> &filiais)
{
    if (modo == Inclusao && filiais.isEmpty())
        return falha(QStringLiteral("ATENÇÃO! É necessário definir uma ou mais filiais para este novo usuário. "
                                    "Clique novamente em \"Gravar\" para escolher as filiais."),
                     QString());
    const QVariant dtInativo = LeData(d.dtInativo);
    const QVariant vencimento = LeData(d.dtVencimentoSenha);
    const QVariant funcionario = d.idFuncionarioDorvik > 0 ? QVariant(d.idFuncionarioDorvik) : QVariant();
    const QVariant digest = DigestSenha(d.senhaDigitada, d.flSenhaGravada);

    db::Transaction tr(DM->ADOConnection1);
    if (modo == Inclusao) {
        // With filiais 7, 3 and 9 the record gets idFilial 7, and the visibility rows are added
        // below for 3 and 9. This changes d before the commit, so the caller should take the value
        // over only after Grava has returned.
        d.idFilial = filiais.first();
        db::executaProc(QStringLiteral("SPIsegUsuario2"),
                        {{"idPessoa", d.idPessoa}, {"dtInativo", dtInativo}, {"dtVencimentoSenha", vencimento},
                         {"idFilial", d.idFilial}, {"nmLogin", d.nmLogin}, {"dsSenha", digest},
                         {"flBaixaVariasFiliais", d.flBaixaVariasFiliais}, {"idVevevComissao", QVariant()},
                         {"flLoginTodasFiliais", d.flLoginTodasFiliais ? 1 : 0},
                         {"flResponsavelPatrimonio", d.flResponsavelPatrimonio}, {"idDepartamento", QVariant()},
                         {"cdCPF", d.cdCPF}, {"idFuncionarioDorvik", funcionario},
                         {"flPagamento", d.flPagamento}, {"flNaoCancelaBoleto", d.flNaoCancelaBoleto},
                         {"flBurlaLimiteHorarioExpediente", d.flBurlaLimiteHorarioExpediente}});
    } else {
        db::executaProc(QStringLiteral("SPUsegUsuario2"),
                        {{"idPessoa", d.idPessoa}, {"dtInativo", dtInativo}, {"dtVencimentoSenha", vencimento},
                         {"idFilial", d.idFilial > 0 ? QVariant(d.idFilial) : QVariant()},
                         {"nmLogin", d.nmLogin}, {"dsSenha", digest},
                         {"flBaixaVariasFiliais", d.flBaixaVariasFiliais},
                         {"flLoginTodasFiliais", d.flLoginTodasFiliais ? 1 : 0},
                         {"flResponsavelPatrimonio", d.flResponsavelPatrimonio},
                         {"idFuncionarioDorvik", funcionario}, {"flPagamento", d.flPagamento},
                         {"flNaoCancelaBoleto", d.flNaoCancelaBoleto},
                         {"flBurlaLimiteHorarioExpediente", d.flBurlaLimiteHorarioExpediente}});
    }
    // A refusal of any call below throws and the transaction takes back what came before it.
    if (modo == Inclusao)
        GravaAtribuicao(QStringLiteral("UsuarioFiliais"), d.idPessoa, filiais.mid(1));
    // Any date triggers this, on an include as well as on an update; it is not compared with
    // today.
    if (!dtInativo.isNull())
        RetiraAcessosDeInativo(d.idPessoa);
    tr.commit();
    // Set only after the commit: from then on the placeholder in the field means an unchanged
    // password.
    d.flSenhaGravada = true;
    Resultado r;
    r.idPessoa = d.idPessoa;
    return r;
}

// Reads the user's present keys and passes them as the fourth argument of GravaAtribuicao, the
// removals; the third, the additions, stays empty. It opens no transaction of its own: Grava calls
// it before the commit, so the removals stand or fall with the record. Branches and the other
// access lists are not touched here.
void UsuarioCadastro::RetiraAcessosDeInativo(int idPessoa)
{
    const auto chaves = [idPessoa](const QString &sql) {
        db::Query q;
        q.setSQL(sql);
        q.bind(QStringLiteral("id"), idPessoa);
        q.open();
        QList<int> r;
        for (q.first(); !q.eof(); q.next())
            r << q.field(0).asInteger();
        return r;
    };
    GravaAtribuicao(QStringLiteral("UsuarioGrupos"), idPessoa, {},
                    chaves(QStringLiteral("select idVevev from segUsuarioVevev where idPessoa = :id order by idVevev")));
    GravaAtribuicao(QStringLiteral("UsuarioLocais"), idPessoa, {},
                    chaves(QStringLiteral("select idLocal from estUsuarioLocal where idUsuario = :id order by idLocal")));
}

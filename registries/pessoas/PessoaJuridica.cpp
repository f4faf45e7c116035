/*
 * Validates companies, warns about their CNPJ, and prepares the stored procedures and the list
 * query that read and write them. The functions are static and keep nothing between calls, so the
 * caller holds the order. One of the Declara functions comes before PreencheParametros, which
 * gives values to the declared names. For the list, SQLLista gives the text, BindBusca binds it
 * with the same itemBusca, and FormataLista runs once the rows are read. Grava passes the whole
 * save to the GravaPessoa template, with this class supplying the rules.
 */
#include "registries/pessoas/PessoaJuridica.h"
#include "registries/pessoas/GravacaoPessoa.h"
#include "registries/pessoas/BuscaPessoaNome.h"
#include "core/db/Consulta.h"
#include "core/util/Validadores.h"
#include "core/Senha.h"
#include "core/db/StoredProc.h"
#include "core/db/BuscaPorChaves.h"
#include "core/db/SqlText.h"
#include "core/util/FormatosBR.h"

const QString TPessoaJuridica::MsgCNPJInvalido = QStringLiteral("ATENÇÃO! O número do CNPJ é inválido!");

QString TPessoaJuridica::ValidaGravacao(const TDadosPessoaJuridica &d)
{
    // Trimming makes a name of spaces count as missing. The first empty field ends the check, so
    // the user gets one message at a time.
    if (d.nmPessoa.trimmed().isEmpty())
        return QStringLiteral("Informe o Nome Fantasia");
    if (d.nmRazaoSocial.trimmed().isEmpty())
        return QStringLiteral("Informe a Razão Social");
    return QString();
}

QString TPessoaJuridica::TextoSenhaCarregada(bool flSenhaGravada)
{
    return flSenhaGravada ? SenhaGravadaNaCaixa() : QString();
}

QVariant TPessoaJuridica::SenhaParaGravar(const QString &SenhaDigitada, bool flSenhaGravada)
{
    // A null of string type, which means "leave the stored password alone". It must stay distinct
    // from the empty but non-null string below, which removes the password.
    const QVariant mantem(QMetaType(QMetaType::QString));
    if (SenhaDigitada.isEmpty())
        return flSenhaGravada ? QVariant(QString(QLatin1String(""))) : mantem;
    if (flSenhaGravada && SenhaDigitada == TextoSenhaCarregada(true))
        return mantem;
    return GeraMD5(SenhaDigitada);
}

QString TPessoaJuridica::AvisoCNPJ(const QString &cdCNPJ)
{
    // A company may have no CNPJ, so an empty field brings no warning.
    if (cdCNPJ.isEmpty())
        return QString();
    if (!util::ValidaCNPJ(cdCNPJ))
        return MsgCNPJInvalido;
    // The match is by equality, so cdCNPJ has to be bare digits, the form in which
    // PreencheParametros sends it.
    const QVariant n = db::Volte(QStringLiteral("select count(*) qtd from tbgPessoaJuridica where cdCNPJ = :cnpj"),
                                 QStringLiteral("qtd"), QVariantMap{{QStringLiteral("cnpj"), cdCNPJ}}, 0);
    if (n.toInt() == 0)
        return QString();
    return QStringLiteral("ATENÇÃO: \rEste CNPJ já existe no Sistema!\rEvite Duplicidade de Cadastro!");
}

void TPessoaJuridica::DeclaraInsert(db::StoredProc &sp)
{
    sp.setProcName(QStringLiteral("dbo.SPNItbgPessoaJuridica"));
    sp.clearParams();
    // The insert returns the new key here, whereas the update takes idPessoa as an input.
    sp.addParam(QStringLiteral("@idPessoa"), db::ParamDir::Out);
    for (const char *c : {"nmPessoa", "flPessoaFisica", "cdTelefones", "dsEmail", "nmRazaoSocial", "cdCNPJ", "dsSenha",
                          "dsEmailResponsavel"})
        sp.addParam(QString::fromLatin1(c));
    sp.addParam(QStringLiteral("@Retorno"), db::ParamDir::Out);
}

void TPessoaJuridica::DeclaraUpdate(db::StoredProc &sp)
{
    sp.setProcName(QStringLiteral("dbo.SPNUtbgPessoaJuridica"));
    sp.clearParams();
    // PreencheParametros does not fill idPessoa and nmUsuarioConectado; whoever runs the update
    // has to set these two as well.
    for (const char *c : {"idPessoa", "nmPessoa", "flPessoaFisica", "cdTelefones", "dsEmail", "nmRazaoSocial", "cdCNPJ",
                          "nmUsuarioConectado", "dsSenha", "dsEmailResponsavel"})
        sp.addParam(QString::fromLatin1(c));
    sp.addParam(QStringLiteral("@Retorno"), db::ParamDir::Out);
}

void TPessoaJuridica::DeclaraDelete(db::StoredProc &sp)
{
    sp.setProcName(QStringLiteral("dbo.SPNDtbgPessoaJuridica"));
    sp.clearParams();
    sp.addParam(QStringLiteral("@idPessoa"));
    sp.addParam(QStringLiteral("@Retorno"), db::ParamDir::Out);
}

void TPessoaJuridica::PreencheParametros(db::StoredProc &sp, const TDadosPessoaJuridica &d)
{
    // Fills the eight inputs that the insert and the update have in common, so a field added here
    // must be declared in both lists.
    sp.setParam(QStringLiteral("nmPessoa"), d.nmPessoa);
    sp.setParam(QStringLiteral("flPessoaFisica"), false);
    sp.setParam(QStringLiteral("cdTelefones"), util::RetornaNulo(d.cdTelefones));
    sp.setParam(QStringLiteral("dsEmail"), util::RetornaNulo(d.dsEmail));
    sp.setParam(QStringLiteral("nmRazaoSocial"), d.nmRazaoSocial);
    sp.setParam(QStringLiteral("cdCNPJ"), util::RetornaNumeros(d.cdCNPJ));
    sp.setParam(QStringLiteral("dsSenha"), SenhaParaGravar(d.SenhaDigitada, d.flSenhaGravada));
    sp.setParam(QStringLiteral("dsEmailResponsavel"), util::RetornaNulo(d.dsEmailResponsavel));
}

int TPessoaJuridica::Grava(const TDadosPessoaJuridica &d, int idPessoa, const QString &nmUsuario)
{
    return GravaPessoa<TPessoaJuridica>(d, idPessoa, nmUsuario);
}

QString TPessoaJuridica::SQLLista(bool porChave, bool buscando, int itemBusca)
{
    // The trade-name search reads the keys BindBusca found (pessoas::ChavesPorNome); the formatted CNPJ
    // is filled in by FormataLista for the rows shown.
    QString sql = QStringLiteral(
        "select P.idPessoa, P.nmPessoa, P.cdTelefones, P.dsEmail, J.cdCNPJ, J.nmRazaoSocial, S.flSenhaGravada,"
        " J.dsEmailResponsavel, null::varchar as cdCNPJ_Formatado"
        " from TbgPessoaJuridica J join TbgPessoa P on P.idPessoa = J.idPessoa"
        " join vwPessoaJuridicaSenhaGravada S on S.idPessoa = J.idPessoa where 1 = 1");
    if (porChave)
        sql += QStringLiteral(" and J.idPessoa = :id");
    if (buscando) {
        // An item other than 1 or 2 falls to the key list, so BindBusca must bind :chaves for it
        // and :texto for the other two.
        sql += itemBusca == 2 ? QStringLiteral(" and J.cdCNPJ = :texto")
               : itemBusca == 1 ? QStringLiteral(" and fnSemAcento(J.nmRazaoSocial) like '%' || fnSemAcento(:texto) || '%'")
                                : QStringLiteral(" and P.idPessoa = any(:chaves::integer[])");
    }
    sql += QStringLiteral(" order by P.nmPessoa");
    // The limit depends on buscando alone; searches by legal name or CNPJ return every match.
    if (!buscando)
        sql += QStringLiteral(" limit 25");
    return sql;
}

void TPessoaJuridica::BindBusca(db::Query &q, int itemBusca, const QString &texto)
{
    if (itemBusca == 0) {
        pessoas::BindChavesPorNome(q, texto, false);
    } else {
        // The CNPJ is compared by equality and needs digits: "12.345.678/0001-90" is bound as
        // "12345678000190". The legal name goes into a like pattern, so its text is escaped.
        q.bind(QStringLiteral("texto"), itemBusca == 2 ? util::RetornaNumeros(texto) : db::EscapaLike(texto));
    }
}

void TPessoaJuridica::FormataLista(db::Query &q)
{
    db::busca::formataColuna(q, QStringLiteral("cdCNPJ"), QStringLiteral("cdCNPJ_Formatado"), formatos::CNPJ);
}

/*
 * Decides whether a sale may be saved, giving back the first rule that fails or nothing.
 * ValidaGravacao runs the checks in a fixed order and calls RegraFaturasVencidas,
 * VerificaCPFClienteIdanimplente and GestaoCPF along the way. The order matters beyond the message
 * shown: the sale type is read only once its key is positive, and the called rules use the sale
 * date without testing it. A failure names a page and a field, or pgNenhuma and no field when it
 * belongs to none. VerificaOSDireitosSuspensos stands apart and yields only a warning text.
 */
#include "sales/venda/ValidacaoVenda.h"

#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/util/Validadores.h"

namespace venda {

namespace {

// Takes the error mark last so that it can be left out, while the struct holds it second; the
// braces must follow the struct's order, not the parameters'.
FalhaValidacao falha(const QString &msg, int pagina, const QString &campo, bool erro = false)
{
    return FalhaValidacao{msg, erro, pagina, campo};
}

// Drops inner blanks as well as outer ones, so spaces cannot fill up a minimum length: "a b  c"
// counts as 3 characters.
QString semBrancos(const QString &t)
{
    QString r;
    for (QChar c : t)
        if (!c.isSpace())
            r += c;
    return r;
}

} // namespace

// Exactly five days is still on time. For a registration on 10/03/2024 a sale of 05/03/2024 needs
// no reason, and one of 04/03/2024 does. An invalid date on either side asks for none.
bool ExigeJustificativaAtraso(const QDate &dtVenda, const QDate &dtRegistro)
{
    return dtVenda.isValid() && dtRegistro.isValid() && dtVenda < dtRegistro.addDays(-5);
}

// Counts to the end of the sale's month, not to the sale date: a sale on 15/12/2023 gives the
// limit 01/01/2024, so an unpaid invoice due on 31/12/2023 is included. Needs a valid date, as the
// limit is built from its year and month.
int FaturasEmAberto(int cdContrato, const QDate &dtVenda)
{
    const QDate limite = QDate(dtVenda.year(), dtVenda.month(), 1).addMonths(1);
    return db::Volte(QStringLiteral("select count(*) as n from cntFatura F join cntContrato C on C.idContrato = F.idContrato"
                                    " where C.cdContrato = :c and F.idTipoFatura = 2 and not F.flExcluida"
                                    "   and F.dtPago is null and F.dtVencimento < :limite"),
                     QStringLiteral("n"), {{QStringLiteral("c"), cdContrato}, {QStringLiteral("limite"), limite}}, 0)
        .toInt();
}

// Compares the contract's open invoices with a minimum and a maximum. The limits come from a sale
// promotion in force when there is one, and otherwise from the sale type; the two sets are never
// combined.
std::optional<FalhaValidacao> RegraFaturasVencidas(const DadosVenda &d, const TipoVenda &tipo)
{
    const QString campo = QStringLiteral("edtCdContrato");
    // The default -1 stands for a contract number that was not found, which is refused before any
    // invoice is counted.
    const int status = db::Volte(QStringLiteral("select idStatus from cntContrato where cdContrato = :c"),
                                 QStringLiteral("idStatus"), {{QStringLiteral("c"), d.cdContrato}}, -1)
                           .toInt();
    if (status == -1)
        return falha(QStringLiteral("Contrato Inexistente para o Número Informado"), pgDadosCadastrais, campo);
    // A contract in status 3 passes whatever its invoices.
    if (status == 3)
        return std::nullopt;
    const QDate dtVenda = d.dtVenda.date();
    const int abertas = FaturasEmAberto(d.cdContrato, dtVenda);
    // A promotion applies through its link to the branch or through flTodasAsFiliais; the left
    // join keeps the unlinked ones so that the flag can be tested. Of several, the lowest key is
    // used.
    auto promo = db::NovaQuery(QStringLiteral(
        "select P.* from comPromocaoVenda P"
        "  left join comPromocaoVendaFilial PF on PF.idPromocaoVenda = P.idPromocaoVenda and PF.idFilial = :filial"
        " where P.idTipoVenda = :tipo and cast(P.dtInicio as date) <= :dt and cast(P.dtFinal as date) >= :dt"
        "   and (PF.idFilial is not null or P.flTodasAsFiliais)"
        " order by P.idPromocaoVenda limit 1"), nullptr,
        {{QStringLiteral("filial"), d.idFilial}, {QStringLiteral("tipo"), d.idTipoVenda}, {QStringLiteral("dt"), dtVenda}});
    if (promo->isEmpty()) {
        // Both limits are inclusive: with a minimum of 1 and a maximum of 3, counts of 1 to 3
        // pass, while 0 and 4 are refused.
        if (abertas < tipo.QtdFaturaVencidaMinima)
            return falha(QStringLiteral("Não Atendida a Quantidade Mínima de Faturas Exigida, conforme CIRCULAR COADM 005/2020"),
                         pgDadosCadastrais, campo);
        if (abertas > tipo.QtdFaturaVencidaMaxima)
            return falha(QStringLiteral("Não Atendida a Quantidade Máxima de Faturas Exigida, conforme CIRCULAR COADM 005/2020"),
                         pgDadosCadastrais, campo);
        return std::nullopt;
    }
    auto pi = [&](const char *c) { return promo->fieldByName(QString::fromLatin1(c)).asInteger(); };
    auto pb = [&](const char *c) { return promo->fieldByName(QString::fromLatin1(c)).asBoolean(); };
    // Only invoices due on or after the contract's dtNovaAdesao count as paid here, so payments
    // for earlier due dates do not make it efetivado. One such payment is enough.
    const int pagas = db::Volte(QStringLiteral(
        "select count(*) as n from cntFatura F join cntContrato C on C.idContrato = F.idContrato"
        "  join vwContratoNovaAdesao NA on NA.idContrato = C.idContrato"
        " where C.cdContrato = :c and F.idTipoFatura = 2 and not F.flExcluida and F.dtPago is not null"
        "   and F.dtVencimento >= NA.dtNovaAdesao"), QStringLiteral("n"), {{QStringLiteral("c"), d.cdContrato}}, 0).toInt();
    const bool efetivado = pagas > 0;
    const QString menosAberto = QStringLiteral("Contrato Se Encontra Efetivado e Possui Menos Fatura Aberto que a Permitida");
    // The first flag set picks the minimum, so flVerificaQtdPaga is ignored when
    // flVerificaNaoEfetivado is also set. The first compares open invoices with a minimum that
    // depends on efetivado; the second asks for a minimum of paid invoices and then of open ones;
    // with neither, only the open minimum counts.
    if (pb("flVerificaNaoEfetivado")) {
        if (!efetivado && abertas < pi("QtdFaturaMinimaNaoEfetivado"))
            return falha(QStringLiteral("Contrato Se Encontra Efetivado e Possui Menos Fatura Em Aberto que a Permitida"),
                         pgNenhuma, QString(), true);
        if (efetivado && abertas < pi("QtdFaturaMinima"))
            return falha(menosAberto, pgNenhuma, QString(), true);
    } else if (pb("flVerificaQtdPaga")) {
        if (pagas < pi("QtdFaturaMinimaPaga"))
            return falha(QStringLiteral("Contrato Se Encontra Efetivado e Possui Menos Fatura Paga que a Permitida"),
                         pgNenhuma, QString(), true);
        if (abertas < pi("QtdFaturaMinima"))
            return falha(menosAberto, pgNenhuma, QString(), true);
    } else if (abertas < pi("QtdFaturaMinima")) {
        return falha(menosAberto, pgNenhuma, QString(), true);
    }
    // The maximum applies after whichever minimum was tested, paid invoices or not.
    if (abertas > pi("QtdFaturaMaxima"))
        return falha(QStringLiteral("Contrato Se Encontra Efetivado e Possui Mais Fatura Em Aberto que a Permitida"),
                     pgNenhuma, QString(), true);
    return std::nullopt;
}

// Looks at every contract of the person, in the table of individuals or of companies, and one with
// a status other than 1, 2 or 21 is enough. A document without digits gives false before any
// query.
bool VerificaCPFClienteIdanimplente(const QString &documento, bool pessoaFisica)
{
    const QString doc = util::RetornaNumeros(documento);
    if (doc.isEmpty())
        return false;
    const QString sql = pessoaFisica
        ? QStringLiteral("select count(*) as n from cntContrato C join tbgPessoaFisica P on P.idPessoa = C.idPessoa"
                         " where P.cdCPF = :doc and C.idStatusAdimplenciaComercial not in (1, 2, 21)")
        : QStringLiteral("select count(*) as n from cntContrato C join tbgPessoaJuridica P on P.idPessoa = C.idPessoa"
                         " where P.cdCNPJ = :doc and C.idStatusAdimplenciaComercial not in (1, 2, 21)");
    return db::Volte(sql, QStringLiteral("n"), {{QStringLiteral("doc"), doc}}, 0).toInt() > 0;
}

// Guards a new sale against a document held by someone else, a recent sale still within its term,
// and a sale date beyond the context's date, in that order.
std::optional<FalhaValidacao> GestaoCPF(const DadosVenda &d, const QDate &dataContexto)
{
    const QString doc = util::RetornaNumeros(d.cdCPF);
    auto bloqueio = db::NovaQuery(QStringLiteral(
        "select G.idGestaoCPFsVendas, G.idGestaoTipoBloqueioCPF,"
        "       (select F.idFuncionario from dbFolha.folFuncionario F where F.idUsuario = G.idUsuario"
        "         order by F.idFuncionario limit 1) as idFuncionario"
        "  from comGestaoCPFsVendas G where G.cdCPF = :doc and G.flBloqueioAtivo"
        " order by G.idGestaoCPFsVendas limit 1"), nullptr, {{QStringLiteral("doc"), doc}});
    // An active block refuses the sale only when its user's employee is not the sale's seller.
    // When it is the seller, the function returns here and the term and date tests below do not
    // run.
    if (!doc.isEmpty() && !bloqueio->isEmpty()) {
        if (bloqueio->fieldByName(QStringLiteral("idFuncionario")).asInteger() != d.idFuncionario) {
            const bool preVenda = bloqueio->fieldByName(QStringLiteral("idGestaoTipoBloqueioCPF")).asInteger() == 1;
            return falha(preVenda ? QStringLiteral("Já existe uma Pré-Venda agendada para o CPF Informado!")
                                  : QStringLiteral("Já existe um Lead agendado para o CPF Informado!"),
                         pgNenhuma, QString(), true);
        }
        return std::nullopt;
    }
    // Takes only the latest sale matching the document or the contract, and the due date of its
    // newest invoice of type 14. The tests on an empty document and a zero contract keep blank
    // values from matching other sales that are blank too.
    const QVariant limite = db::Volte(QStringLiteral(
        "select (select F.dtVencimento from comFaturaVenda FV join cntFatura F on F.idFatura = FV.idFatura"
        "         where FV.idVenda = V.idVenda and not F.flExcluida and F.idTipoFatura = 14"
        "         order by F.idFatura desc limit 1) as dtLimiteVenda"
        "  from comVenda V where not V.flExcluida and ((:doc <> '' and V.cdCPF = :doc) or (:cd > 0 and V.cdContrato = :cd))"
        " order by V.idVenda desc limit 1"), QStringLiteral("dtLimiteVenda"),
        {{QStringLiteral("doc"), doc}, {QStringLiteral("cd"), d.cdContrato}});
    // Null means that there is no such invoice, so nothing holds the sale back. The comparison is
    // strict: with a context date of 10/05/2024, a due date of 11/05/2024 refuses and one of
    // 10/05/2024 does not.
    if (!limite.isNull() && limite.toDate() > dataContexto)
        return falha(QStringLiteral("Já existe uma Venda dentro do prazo para o mesmo CPF Informado!"), pgNenhuma, QString(), true);
    if (d.dtVenda.date() > dataContexto)
        return falha(QStringLiteral("A data da venda Não pode Ultrapassar o limite de Venda\rData Limite: ")
                         + dataContexto.toString(QStringLiteral("dd/MM/yyyy")),
                     pgNenhuma, QString(), true);
    return std::nullopt;
}

// Any order of type 11 on the contract triggers the text, whatever its state or date. The result
// is a plain string, empty when there is nothing to say, and ValidaGravacao does not call this.
QString VerificaOSDireitosSuspensos(int cdContrato)
{
    const int n = db::Volte(QStringLiteral("select count(*) as n from funOS O join cntContrato C on C.idContrato = O.idContrato"
                                           " where C.cdContrato = :c and O.idTipoOS = 11"),
                            QStringLiteral("n"), {{QStringLiteral("c"), cdContrato}}, 0)
                      .toInt();
    return n > 0 ? QStringLiteral("ATENÇÃO: Este contrato possui OS com Direitos Suspensos!") : QString();
}

// Stops at the first failure, so moving a check changes which message appears and may break a
// later one that relies on it. The date check in particular must stay ahead of the delay, invoice
// and GestaoCPF rules.
std::optional<FalhaValidacao> ValidaGravacao(const TSessaoUsuario &sessao, const DadosVenda &d,
                                             const ContextoGravacao &ctx)
{
    const bool pf = d.flPessoaFisica;
    if (ctx.anexoOcupado)
        return falha(QStringLiteral("O sistema está processando arquivos em anexo. Por favor aguarde."), pgNenhuma, QString(), true);
    if (d.idTipoVenda <= 0)
        return falha(QStringLiteral("ATENÇÃO! O Tipo de Venda é obrigatório!"), pgDadosCadastrais, QStringLiteral("cbTipoVenda"));
    if (d.idFilial <= 0)
        return falha(QStringLiteral("ATENÇÃO! A filial é obrigatória!"), pgDadosCadastrais, QStringLiteral("cbFilial"));
    const TipoVenda tipo = LeTipoVenda(d.idTipoVenda);
    if (tipo.flExigeContrato && d.cdContrato == 0)
        return falha(QStringLiteral("ATENÇÃO! O número do contrato é obrigatório para tipo de Venda Escolhido!"),
                     pgDadosCadastrais, QStringLiteral("edtCdContrato"));
    if (!d.dtVenda.isValid())
        return falha(QStringLiteral("ATENÇÃO! A data da venda é inválida!"), pgDadosCadastrais, QStringLiteral("medtDtVenda"));
    if (!ctx.promocaoEscolhida)
        return falha(QStringLiteral("Selecione uma promoção ou então a opção \"NENHUM\""), pgNenhuma, QString(), true);
    // The reason is measured without blanks, so 20 visible characters are needed.
    if (ExigeJustificativaAtraso(d.dtVenda.date(), ctx.dtRegistro.date()) && semBrancos(d.dsJustificativaAtraso).size() < 20)
        return falha(QStringLiteral("ATENÇÃO! A Data da Venda é menor que 5 Dias a contar da data de Registro!\r"
                                    "Informe o Motivo do Atraso(Deve Conter no Mínimo 20 Caracteres)!"),
                     pgDadosCadastrais, QStringLiteral("mmoJustificativaAtraso"));
    // Contact data is checked for format only when the chosen electronic signature depends on it:
    // the e-mail for aeEmail, the mobile number for aeSMS and aeWhatsapp.
    if (d.nnAssinaturaEletronica == aeEmail && !util::ValidaEmail(d.dsEmail.trimmed()))
        return falha(QStringLiteral("ATENÇÃO! E-mail inválido!\rPara cadastrar a assinatura eletrônica via E-mail é necessário um E-mail válido!"),
                     pgTitular, QStringLiteral("edtEmail"), true);
    if ((d.nnAssinaturaEletronica == aeSMS || d.nnAssinaturaEletronica == aeWhatsapp) && !util::ValidaCelular(d.dsFoneSMS.trimmed()))
        return falha(QStringLiteral("ATENÇÃO! Celular inválido!\rPara cadastrar a assinatura eletrônica por SMS ou Whatsapp é necessário um celular válido!"),
                     pgTitular, QStringLiteral("medtCelular"), true);
    // On a change the invoice rule runs only if the sale type differs from the stored one, so
    // editing other data does not re-judge the sale by today's invoices. The AlteracaoCPD
    // permission skips it altogether.
    if (tipo.flExigeContrato && tipo.flVerificaQtdVencida && !sessao.TemPermissao(op::AlteracaoCPD)
        && (ctx.inclusao || d.idTipoVenda != ctx.idTipoVendaOriginal)) {
        if (auto f = RegraFaturasVencidas(d, tipo))
            return f;
    }
    if (d.idFuncionario <= 0)
        return falha(QStringLiteral("ATENÇÃO! O Funcionário é obrigatório!"), pgDadosCadastrais, QStringLiteral("edtFuncionario"));
    // Sales of the branch FilialSemDocumento() skip the document check, so later rules may receive
    // an empty document and have to cope with it.
    if (d.idFilial != FilialSemDocumento()) {
        const QString doc = util::RetornaNumeros(d.cdCPF);
        if (pf ? !util::ValidaCPF(doc) : !util::ValidaCNPJ(doc))
            return falha(pf ? QStringLiteral("ATENÇÃO! O número do CPF é inválido!") : QStringLiteral("ATENÇÃO! O número do CNPJ é inválido!"),
                         pgTitular, QStringLiteral("medtCPF"));
    }
    // A blank name is accepted when a person has already been loaded.
    if (d.nmCliente.trimmed().isEmpty() && !ctx.pessoaCarregada)
        return falha(QStringLiteral("ATENÇÃO! O titular é obrigatório!"), pgTitular, QStringLiteral("edtNome"));
    if (pf && d.cdRG.trimmed().isEmpty())
        return falha(QStringLiteral("ATENÇÃO! O RG é obrigatório!"), pgTitular, QStringLiteral("edtRG"));
    if (d.cdTelefones.isEmpty() && d.dsFoneSMS.isEmpty())
        return falha(QStringLiteral("ATENÇÃO! Informe pelo menos um telefone pra contato!"), pgTitular, QStringLiteral("medtTelefone"));
    // The label doubles as data: any text other than the bare "Telefone antigo:" means an old
    // number is shown, and then a mobile number alone, which passed the check above, is not
    // enough.
    if (d.cdTelefones.isEmpty() && ctx.rotuloTelefoneAntigo != QStringLiteral("Telefone antigo:"))
        return falha(QStringLiteral("ATENÇÃO! Esse cliente possui número de telefone antigo, informe o telefone para contato!"),
                     pgTitular, QStringLiteral("medtTelefone"));
    if (pf && !d.dtNascimento.isValid())
        return falha(QStringLiteral("ATENÇÃO! A data de nascimento é inválida!"), pgTitular, QStringLiteral("medtDtNascimento"));
    if (d.dsEndereco.trimmed().isEmpty())
        return falha(QStringLiteral("ATENÇÃO! O endereço é obrigatório!"), pgEnderecos, QStringLiteral("edtEndereco"));
    if (d.nnNumero.trimmed().isEmpty())
        return falha(QStringLiteral("ATENÇÃO! O Número do Endereço é obrigatório!"), pgEnderecos, QStringLiteral("edtNumero"));
    // Either name satisfies the rule, so an address in a district needs no neighbourhood; the city
    // below works the same way.
    if (d.nmBairro.trimmed().isEmpty() && d.nmDistrito.trimmed().isEmpty())
        return falha(QStringLiteral("ATENÇÃO! O Bairro ou Distrito é obrigatório!"), pgEnderecos, QStringLiteral("edtBairro"));
    if (d.nmCidade.trimmed().isEmpty() && d.nmCidadeDistrito.trimmed().isEmpty())
        return falha(QStringLiteral("ATENÇÃO! A Cidade ou Cidade do Distrito é obrigatória!"), pgEnderecos, QStringLiteral("edtCidade"));
    // The search for contracts in default is made only for the type TipoVendaSemContrato().
    if (d.idTipoVenda == TipoVendaSemContrato() && VerificaCPFClienteIdanimplente(d.cdCPF, pf))
        return falha(QStringLiteral("ATENÇÃO! O Cliente Informado possui um Contrato Inadimplente!"), pgTitular, QStringLiteral("medtCPF"));
    // Runs for new sales only, since on a change the sale being edited could itself be found as
    // the latest one for its document and block its own saving.
    if (ctx.inclusao) {
        if (auto f = GestaoCPF(d, ctx.dataContexto))
            return f;
    }
    return std::nullopt;
}

} // namespace venda

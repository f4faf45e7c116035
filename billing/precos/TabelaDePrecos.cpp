/*
 * Lists the plans a user may see with their prices, works out a simulated monthly fee and
 * adhesion, and writes the price list to a styled sheet. ListaTabelaDePrecos loads the three price
 * generations of each plan at once, so TextosDaLinha can switch generation without another query.
 * SimulaValores takes service keys instead, goes back to the database and applies the same
 * visibility filter. The price type is used directly as an index into the arrays here, so its
 * values and their order must stay in step.
 */
#include "billing/precos/TabelaDePrecos.h"

#include "core/db/Query.h"
#include "core/db/SqlText.h"
#include "core/office/Planilha.h"

namespace billing {

namespace {

// Column suffix by price type. The current price has none: "vlServico" alone is the current
// column, "vlServicoNovo" the new one.
const char *const kSufixo[3] = {"Antigo", "", "Novo"};

Dinheiro dinheiroDe(const db::Query &q, const QString &coluna)
{
    return Dinheiro::deVariant(q.fieldByName(coluna).value());
}

QString dinheiroOuTraco(const QVariant &v)
{
    // Null prints a dash while a stored zero prints "0,00", which is why these fields stay
    // QVariant until this point.
    return v.isNull() ? QStringLiteral(" - ") : TextoDoValor(Dinheiro::deVariant(v));
}

// Filters of the services a user may see: active, of this program, of an enabled company he sees.
const char *const kVisiveis =
    "  from cntServico S"
    "  join cntServicoEmpresa SE on SE.idServico = S.idServico"
    "  join segVisibilidadeEmpresa VE on VE.idEmpresa = SE.idEmpresa"
    "  join tbgEmpresa E on E.idEmpresa = SE.idEmpresa"
    " where S.flAtivo and S.flQuorvane and not E.flDesativado and VE.idUsuario = :usuario";

} // namespace

QString TextoDoValor(const Dinheiro &v) { return v.paraSql().replace(QLatin1Char('.'), QLatin1Char(',')); }

QVector<ServicoDaTabela> ListaTabelaDePrecos(int idUsuario, const FiltroTabela &f, db::Connection *c)
{
    db::Query q(c);
    // kVisiveis starts at the from clause and ends inside the where, so what follows it must begin
    // with " and". Its company joins give one row per company of a service, and distinct folds
    // those back into one.
    q.setSQL(QStringLiteral(
                 "select distinct S.idServico, S.dsServico, S.vlServico, S.vlServicoAntigo, S.vlServicoNovo,"
                 "       S.vlAdesao, S.vlAdesaoAntigo, S.vlAdesaoNovo, S.vlDependenteAdicional,"
                 "       S.vlDependenteAdicionalAntigo, S.vlDependenteAdicionalNovo, S.qtDependentes,"
                 "       S.qtDependentesAdicionais, S.flUnico, S.flPorDependente, S.flTaxaTemporaria,"
                 "       S.flTaxaDoFunerario, S.nmAnexoCompleto, S.flTabelaDePrecoComercializado,"
                 "       (select ST.vlCredito from funServicoTipoOS ST where ST.idServico = S.idServico"
                 "           and ST.idTipoOS = 6 and not S.flTaxaDoFunerario order by ST.idServicoTipoOS limit 1) as vlCredito,"
                 "       (select CO.vlCapital from cntServicoCobertura SCO join cntCobertura CO on CO.idCobertura = SCO.idCobertura"
                 "         where SCO.idServico = S.idServico and CO.idTipoCobertura = 1 order by CO.idCobertura limit 1) as vlSeguro,"
                 "       (select CO.vlCapital from cntServicoCobertura SCO join cntCobertura CO on CO.idCobertura = SCO.idCobertura"
                 "         where SCO.idServico = S.idServico and CO.idTipoCobertura = 2 order by CO.idCobertura limit 1) as vlCartao")
             + QString::fromLatin1(kVisiveis)
             + QStringLiteral(" and S.flExibirNaTabelaDePreco"
                              " and (cast(:grupo as integer) = 0 or S.idVevevServico = cast(:grupo as integer))"
                              " and (cast(:comercializado as integer) < 0"
                              "      or S.flTabelaDePrecoComercializado = (cast(:comercializado as integer) = 1))"
                              " order by S.dsServico, S.vlServico"));
    q.bind(QStringLiteral("usuario"), idUsuario);
    // Group 0 switches the group test off. For comercializado, -1 lets both kinds through, 1
    // compares the flag with true and 0 compares it with false.
    q.bind(QStringLiteral("grupo"), f.idVevevServico);
    q.bind(QStringLiteral("comercializado"), f.comercializado);
    q.open();
    QVector<ServicoDaTabela> out;
    for (q.first(); !q.eof(); q.next()) {
        ServicoDaTabela s;
        s.idServico = q.fieldByName(QStringLiteral("idServico")).asInteger();
        s.dsServico = q.fieldByName(QStringLiteral("dsServico")).asString().trimmed();
        // t picks both the column and the array slot: t = 2 reads vlServicoNovo into vlServico[2].
        for (int t = 0; t < 3; ++t) {
            const QString suf = QString::fromLatin1(kSufixo[t]);
            s.vlServico[t] = dinheiroDe(q, QStringLiteral("vlServico") + suf);
            s.vlAdesao[t] = dinheiroDe(q, QStringLiteral("vlAdesao") + suf);
            s.vlDependenteAdicional[t] = dinheiroDe(q, QStringLiteral("vlDependenteAdicional") + suf);
        }
        // Kept as raw values so that null survives. Each subselect gives null when it finds no
        // row, and the credit is also null for services with flTaxaDoFunerario set.
        s.vlCredito = q.fieldByName(QStringLiteral("vlCredito")).value();
        s.vlSeguro = q.fieldByName(QStringLiteral("vlSeguro")).value();
        s.vlCartao = q.fieldByName(QStringLiteral("vlCartao")).value();
        s.flUnico = q.fieldByName(QStringLiteral("flUnico")).asBoolean();
        s.flPorDependente = q.fieldByName(QStringLiteral("flPorDependente")).asBoolean();
        s.flTaxaTemporaria = q.fieldByName(QStringLiteral("flTaxaTemporaria")).asBoolean();
        s.flTaxaDoFunerario = q.fieldByName(QStringLiteral("flTaxaDoFunerario")).asBoolean();
        s.qtDependentes = q.fieldByName(QStringLiteral("qtDependentes")).asInteger();
        s.qtDependentesAdicionais = q.fieldByName(QStringLiteral("qtDependentesAdicionais")).asInteger();
        s.flTabelaDePrecoComercializado = q.fieldByName(QStringLiteral("flTabelaDePrecoComercializado")).asBoolean();
        s.nmAnexoCompleto = q.fieldByName(QStringLiteral("nmAnexoCompleto")).asString().trimmed();
        out << s;
    }
    return out;
}

QStringList TextosDaLinha(const ServicoDaTabela &s, TTipoValorServico tipo)
{
    // Only the first three texts follow tipo; the others are the same in each price mode. Callers
    // pair these texts with captions by position, so the order is fixed.
    return {TextoDoValor(s.vlServico[tipo]),
            TextoDoValor(s.vlAdesao[tipo]),
            TextoDoValor(s.vlDependenteAdicional[tipo]),
            dinheiroOuTraco(s.vlCredito),
            dinheiroOuTraco(s.vlSeguro),
            dinheiroOuTraco(s.vlCartao),
            QString::number(s.qtDependentes),
            QString::number(s.qtDependentesAdicionais)};
}

ResultadoSimulacao SimulaValores(const QList<int> &idServicos, int idUsuario, int qtDependentes, int qtDepAdicionais,
                                 TTipoValorServico tipo, db::Connection *c)
{
    ResultadoSimulacao r;
    // With nothing selected, both totals keep their initial value and no query is run.
    if (idServicos.isEmpty())
        return r;
    db::Query q(c);
    q.setSQL(QStringLiteral("select distinct S.idServico, S.vlServico, S.vlServicoAntigo, S.vlServicoNovo,"
                            "       S.flPorDependente, S.vlDependenteAdicional, S.vlDependenteAdicionalAntigo,"
                            "       S.vlDependenteAdicionalNovo, S.flTaxaTemporaria, S.flCobrancaIndividual,"
                            "       S.vlAdesao, S.vlAdesaoAntigo, S.vlAdesaoNovo,"
                            "       to_char(now(), 'MM/YYYY') as cdRefInicio, to_char(now(), 'MM/YYYY') as cdRefFim,"
                            "       cast(now() as date) as dtHoje")
             + QString::fromLatin1(kVisiveis)
             + QStringLiteral(" and S.idServico = any(cast(:servicos as integer[])) order by S.idServico"));
    q.bind(QStringLiteral("usuario"), idUsuario);
    // A key given twice still matches one row, so the service is charged once. A service the user
    // cannot see adds nothing and raises no error.
    q.bind(QStringLiteral("servicos"), db::ArrayDeChaves(idServicos));
    q.open();
    // Must come before dtHoje is read, since that needs a row.
    if (q.isEmpty())
        return r;
    // Today's date comes from the database server, not from the workstation's clock.
    const QDate hoje = q.fieldByName(QStringLiteral("dtHoje")).asDate();
    // The calculation receives the open query itself, so check it before dropping a column that
    // looks unread here, such as flCobrancaIndividual. The + 1 adds the holder: 3 dependants make
    // 4 people.
    r.mensalidade = TValorFatura::CalculaValorFaturaADM(q, hoje, qtDependentes, qtDepAdicionais, qtDependentes + 1, tipo);
    const QString adesao = QStringLiteral("vlAdesao") + QString::fromLatin1(kSufixo[tipo]);
    // Goes back to the first row because the calculation was given this same cursor and may have
    // moved it.
    for (q.first(); !q.eof(); q.next()) {
        const Dinheiro preco = dinheiroDe(q, adesao);
        // With 3 dependants, an adhesion of 20,00 adds 60,00 if flPorDependente is set and 20,00
        // if not. With no dependants, the first case adds nothing.
        r.adesao += q.fieldByName(QStringLiteral("flPorDependente")).asBoolean() ? preco * qtDependentes : preco;
    }
    return r;
}

bool PodeIncluirNaSimulacao(const QVector<ServicoDaTabela> &simulacao, const ServicoDaTabela &novo)
{
    // Only flUnico plans exclude one another. No key is compared, so a plan without the flag is
    // accepted even when the simulation already holds it.
    if (!novo.flUnico)
        return true;
    for (const ServicoDaTabela &s : simulacao)
        if (s.flUnico)
            return false;
    return true;
}

void PreenchePlanilhaTabelaDePrecos(office::PastaDeTrabalho &pasta, TTipoValorServico tipo, const QStringList &titulos,
                                    const QList<int> &larguras, const QList<QStringList> &linhas)
{
    static const char *const kModo[3] = {"Valor antigo", "Valor atual", "Valor novo"};
    office::Planilha *p = pasta.adicionaPlanilha(QStringLiteral("Tabela de Preços"));
    p->escreve(1, 1, QStringLiteral("Tabela de Preços"));
    p->alteraEstilo(1, 1, [](office::EstiloCelula &e) {
        e.tamanhoFonte = 14;
        e.negrito = true;
        e.corFonte = office::corDoWindows(8388608);
    });
    p->escreve(3, 1, QString::fromLatin1(kModo[tipo]));
    p->alteraEstilo(3, 1, [](office::EstiloCelula &e) {
        e.tamanhoFonte = 10;
        e.negrito = true;
    });
    for (int c = 0; c < titulos.size(); ++c) {
        p->escreve(5, c + 1, titulos[c]);
        p->alteraEstilo(5, c + 1, [](office::EstiloCelula &e) {
            e.tamanhoFonte = 10;
            e.negrito = true;
            e.fundo = office::corDoWindows(16771022);
        });
        // value(c) gives 0 when larguras is shorter than titulos. The scaled width is truncated:
        // 153 pixels become 30.
        p->setLarguraColuna(c + 1, int(larguras.value(c) * 0.2));
    }
    for (int i = 0; i < linhas.size(); ++i) {
        const int linha = 6 + i;
        // Follows each row's own length, so a short row leaves its last columns unwritten.
        for (int c = 0; c < linhas[i].size(); ++c) {
            p->escreve(linha, c + 1, linhas[i][c]);
            p->alteraEstilo(linha, c + 1, [linha](office::EstiloCelula &e) {
                e.tamanhoFonte = 9;
                // The test uses the sheet row, not i: the first data row, 6, stays plain and row 7
                // is the first one shaded.
                if (linha % 2 == 1)
                    e.fundo = office::corDoWindows(14408151);
            });
        }
    }
}

} // namespace billing

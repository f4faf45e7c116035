#include "tests/support/MessageRecorder.h"
#include "tests/support/PgFixture.h"
#include "contracts/busca/frmLocalizaContrato.h"
#include "contracts/contrato/BuscaContrato.h"
#include "contracts/form/PaginaListaContratos.h"
#include "contracts/form/PesquisasRecentes.h"
#include "contracts/form/frmCadastroDeContrato.h"
#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

using testsupport::DbTest;

namespace {

// Two branches (one with the four-year cycle, one with a bank), an address, 600 holders and 1200 dependants whose
// names start from a few first names (some accented), a few social names (one blank), a legal holder.
const char *const kBase = R"(
insert into tbgEstado (idEstado, nmEstado, sgEstado) values (901, 'São Paulo', 'SP');
insert into tbgCidade (idCidade, nmCidade, idEstado) values (911, 'CAMPINAS', 901);
insert into tbgBairro (idBairro, nmBairro, idCidade) values (921, 'CENTRO', 911);
insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) values (931, 'RUA A', '13010-000', 921);
insert into tbgBanco (idBanco, nmBanco) overriding system value values (341, 'ITAU'), (237, 'BRADESCO');
insert into tbgFilial (idFilial, nmFilial, idBanco) values (801, 'FILIAL CENTRO', 237), (802, 'FILIAL NORTE', null);
insert into tbgRegraNegocio (nmRegraNegocio) select 'CicloContrato4Anos'
 where not exists (select 1 from tbgRegraNegocio where nmRegraNegocio = 'CicloContrato4Anos');
insert into tbgFilialRegra (idFilial, idRegraNegocio)
    select 802, idRegraNegocio from tbgRegraNegocio where nmRegraNegocio = 'CicloContrato4Anos';
insert into cntStatus (idStatus, nmStatus, flAtivo) values (1, 'ATIVO', true) on conflict do nothing;
insert into cntTipoContrato (idTipo, dsTipo) values (1, 'FAMILIAR') on conflict do nothing;
insert into comStatusAdimplencia (idStatusAdimplencia, nmStatusAdimplencia) values (1, 'ADIMPLENTE');
insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica)
    select 10000 + g, (array['ANA', 'ANTÔNIO', 'JOSÉ', 'JOSEFA', 'JOÃO', 'MARIA', 'ÁLVARO', 'PEDRO'])[1 + g % 8]
           || ' ' || (array['MARIA', 'SILVA', 'SOUZA', 'LIMA'])[1 + (g / 8) % 4]
           || ' ' || (array['SOUZA', 'COSTA', 'PRADO'])[1 + (g / 32) % 3] || ' ' || g,
           lpad(g::text, 11, '0'), true
      from generate_series(1, 1800) g;
insert into tbgPessoa (idPessoa, nmPessoa, cdCNPJ, flPessoaFisica) values (19999, 'ANA TRANSPORTES LTDA', '11222333000181', false);
insert into tbgPessoaFisica (idPessoa, cdCPF, dsNomeSocial)
    select idPessoa, cdCPF, case idPessoa when 10005 then 'BRUNA SOCIAL' when 10700 then 'ÂNGELA SOCIAL'
                                          when 10701 then '   ' end
      from tbgPessoa where idPessoa < 19999;
insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo, idFilial, idLogradouroReside,
                         idLogradouroCobra, nnEnderecoReside, dtAdesao, idStatusAdimplenciaComercial, idBanco)
    select 5000 + g, 90000 - g * 7, 10000 + g, 1, 1, 801 + g % 2, 931, 931, g::text,
           timestamp '2015-01-01' + g * interval '5 days', 1, case when g % 5 = 0 then 341 end
      from generate_series(1, 600) g;
insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo, idFilial, idLogradouroReside,
                         idLogradouroCobra, nnEnderecoReside, dtAdesao, idStatusAdimplenciaComercial)
    values (5999, 99999, 19999, 1, 1, 801, 931, 931, '1', '2020-01-01', 1);
insert into cntDependente (idContrato, idPessoa, sqDependente)
    select 5001 + (g - 601) % 600, 10000 + g, 1 + (g - 601) / 600 from generate_series(601, 1800) g;
)";

// The searches as they were before they read by pages: the keys of the persons whose name starts with the
// text, bounded, and the screen's order over them (kept here as the reference).
const char *const kPessoasAntes =
    "select P.idPessoa from tbgPessoa P"
    " where fnSemAcento(P.nmPessoa) like fnSemAcento(:prefixo)"
    "   and trim(coalesce((select F.dsNomeSocial from tbgPessoaFisica F where F.idPessoa = P.idPessoa), '')) = ''"
    " union all"
    " select F.idPessoa from tbgPessoaFisica F where fnSemAcento(F.dsNomeSocial) like fnSemAcento(:prefixo)"
    " and trim(F.dsNomeSocial) <> ''";

QString janelaAntes(bool dependente)
{
    const QString chaves =
        QStringLiteral("select X.idContrato, X.idPessoa from (%1) N cross join lateral (select Y.idContrato, Y.idPessoa"
                       " from %2 Y where Y.idPessoa = N.idPessoa offset 0) X limit 1000")
            .arg(QString::fromLatin1(kPessoasAntes), dependente ? QStringLiteral("cntDependente") : QStringLiteral("cntContrato"));
    return dependente ? QStringLiteral("select CO.cdContrato || '/' || D.idPessoa from (%1) K join cntContrato CO"
                                       " on CO.idContrato = K.idContrato join cntDependente D on D.idContrato = K.idContrato"
                                       " and D.idPessoa = K.idPessoa order by CO.cdContrato, CO.idContrato, D.sqDependente")
                            .arg(chaves)
                      : QStringLiteral("select CO.cdContrato::text from (%1) K join cntContrato CO on CO.idContrato = K.idContrato"
                                       " order by CO.cdContrato, CO.idContrato")
                            .arg(chaves);
}

QString seletorAntes(bool social, bool dependentes)
{
    const QString pessoas = social ? QStringLiteral("select F.idPessoa from tbgPessoaFisica F"
                                                    " where fnSemAcento(F.dsNomeSocial) like fnSemAcento(:prefixo)")
                                   : QStringLiteral("select P.idPessoa from tbgPessoa P"
                                                    " where fnSemAcento(P.nmPessoa) like fnSemAcento(:prefixo)");
    auto parte = [&](bool dep) {
        return QStringLiteral("select Q.idContrato, Q.idPessoa, '%1'::varchar as Tipo from (select X.idContrato, X.idPessoa"
                              " from (%2) N cross join lateral (select Y.idContrato, Y.idPessoa from %3 Y"
                              " where Y.idPessoa = N.idPessoa offset 0) X limit 1000) Q")
            .arg(dep ? QStringLiteral("Dependente") : QStringLiteral("Titular"), pessoas,
                 dep ? QStringLiteral("cntDependente") : QStringLiteral("cntContrato"));
    };
    QString chaves = parte(false);
    if (dependentes)
        chaves += QStringLiteral(" union ") + parte(true);
    return QStringLiteral("select C.cdContrato || '/' || K.idPessoa || '/' || K.Tipo from (%1) K"
                          " join cntContrato C on C.idContrato = K.idContrato join vwPessoa P on P.idPessoa = K.idPessoa"
                          " order by P.nmPessoa, C.cdContrato limit 1000")
        .arg(chaves);
}

QStringList linhas(const QString &sql, const QString &texto)
{
    QVariantMap params{{QStringLiteral("prefixo"), contrato::PrefixoNome(texto) + QLatin1Char('%')}};
    auto q = db::NovaQuery(sql, nullptr, params);
    QStringList r;
    for (q->first(); !q->eof(); q->next())
        r << q->field(0).asString();
    return r;
}

void tecla(QWidget *w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

class BuscaContratos : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        QFile::remove(contrato::ArquivoPesquisas());
        sql(QString::fromUtf8(kBase));
        entraComo(9001, QStringLiteral("CONTRATOS"), {102031000, 102031001, 102031002, 102031005, 109000189});
    }
    testsupport::MessageRecorder msgs;

    // The window's rows as keys: the contract number, and the dependant for the dependant kinds.
    static QStringList chavesJanela(db::Query &q, bool dependente)
    {
        QStringList r;
        for (int i = 0; i < q.recordCount(); ++i)
            r << (dependente ? q.cell(i, q.fieldIndex("cdContrato")).toString() + '/'
                                   + q.cell(i, q.fieldIndex("idPessoaDependente")).toString()
                             : q.cell(i, q.fieldIndex("cdContrato")).toString());
        return r;
    }
    static QStringList chavesSeletor(db::Query &q)
    {
        QStringList r;
        for (int i = 0; i < q.recordCount(); ++i)
            r << q.cell(i, q.fieldIndex("cdContrato")).toString() + '/' + q.cell(i, q.fieldIndex("idPessoa")).toString()
                     + '/' + q.cell(i, q.fieldIndex("Tipo")).toString();
        return r;
    }
};

// The window's name kinds show the rows the single bounded search showed, in the same order, once every
// page is read: the first page holds at most 100 rows, scrolling to the end of the list (or moving down
// from its last row) reads the next one.
TEST_F(BuscaContratos, WindowNameSearchesMatchTheOldSearchAcrossPages)
{
    TfrmCadastroDeContrato f;
    f.resize(1000, 700);
    f.show();
    struct Caso { int tipo; const char *texto; int primeira; };
    const Caso casos[] = {
        {1, "a", 100},                  // one letter, more than a page
        {1, "an", 100},                 // two letters
        {1, "jose", 0},                 // the typed text without its accent
        {1, "JOSÉ SILVA", 0},           // with it
        {1, "joão maria souza", 0},     // three words
        {1, "ana", 0},                  // the legal holder too
        {1, "bruna", 1},                // a social name
        {1, "ângela", 0},               // a social name, accented (a dependant's: no holder)
        {1, "   ", -1},                 // refused
        {1, "zz", 0},                   // nothing
        {1, "jos_", 0},                 // like characters are text
        {2, "p", 100},                  // dependants, more than a page
        {2, "pedro lima", 0},
        {2, "angela", 1},               // a dependant's social name
        {2, "ALV", 0},
    };
    for (const Caso &c : casos) {
        const bool dep = c.tipo == 2;
        f.cmbLocalizaPor->setCurrentIndex(c.tipo);
        f.EdtTextoLocaliza->setText(QString::fromUtf8(c.texto));
        f.BtnLocaliza->click();
        if (c.primeira < 0) {
            EXPECT_TRUE(msgs.texts().contains("Informe o que se desejar pesquisar.")) << c.texto;
            msgs.clear();
            continue;
        }
        const QStringList antes = linhas(janelaAntes(dep), QString::fromUtf8(c.texto));
        if (c.primeira > 0)
            EXPECT_EQ(f.QRY->recordCount(), std::min<int>(c.primeira, antes.size())) << c.texto;
        // The next pages: by the scroll bar, then by the keyboard on the last row.
        bool teclado = false;
        for (int n = 0; n < 20 && f.Nomes.haMais(); ++n, teclado = !teclado) {
            const int antesDaPagina = f.QRY->recordCount();
            if (teclado) {
                f.Lista->dbg->setCurrentIndex(f.Lista->dbg->model()->index(antesDaPagina - 1, 0));
                tecla(f.Lista->dbg, Qt::Key_Down);
            } else {
                f.Lista->dbg->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
            }
            ASSERT_GT(f.QRY->recordCount(), antesDaPagina) << c.texto << " page " << n;
        }
        EXPECT_EQ(chavesJanela(*f.QRY, dep), antes) << c.texto;
    }
    EXPECT_GT(linhas(janelaAntes(false), "a").size(), 200);   // the fixture does cross pages
    EXPECT_GT(linhas(janelaAntes(true), "p").size(), 100);
}

// Ordering by a column title orders the rows read again, without reading the search from its start.
TEST_F(BuscaContratos, WindowOrdersThePagesRead)
{
    TfrmCadastroDeContrato f;
    f.resize(1000, 700);
    f.show();
    f.cmbLocalizaPor->setCurrentIndex(1);
    f.EdtTextoLocaliza->setText("a");
    f.BtnLocaliza->click();
    f.Lista->dbg->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_EQ(f.QRY->recordCount(), 200);
    const QStringList lidas = chavesJanela(*f.QRY, false);
    emit f.Lista->dbg->horizontalHeader()->sectionClicked(0);   // contract number, ascending
    emit f.Lista->dbg->horizontalHeader()->sectionClicked(0);   // descending
    QStringList esperadas = lidas;
    std::sort(esperadas.begin(), esperadas.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    EXPECT_EQ(chavesJanela(*f.QRY, false), esperadas);
}

// The picker's name kinds: the same rows as before, in its order (name, contract), across pages; with and
// without the dependants.
TEST_F(BuscaContratos, PickerNameSearchesMatchTheOldSearchAcrossPages)
{
    struct Caso { int tipo; const char *texto; bool dependentes; };
    const Caso casos[] = {
        {1, "a", false}, {1, "a", true}, {1, "jo", true}, {1, "joão", true}, {1, "maria silva souza", true},
        {1, "bruna", false}, {2, "bruna", true}, {2, "ANGELA", true}, {2, "ana", true}, {1, "zz", true},
    };
    for (const Caso &c : casos) {
        TfrmLocalizaContrato f;
        f.resize(900, 600);
        f.show();
        f.cmbLocalizaPor->setCurrentIndex(c.tipo);
        (c.dependentes ? f.RdbAssociadosEDependentes : f.RdbSomenteAssociados)->setChecked(true);
        f.edtLocaliza->setText(QString::fromUtf8(c.texto));
        f.EdtLocalizaKeyDown();
        for (int n = 0; n < 20 && f.Nomes.haMais(); ++n) {
            const int antes = f.qry->recordCount();
            f.dbg->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
            ASSERT_GT(f.qry->recordCount(), antes) << c.texto;
        }
        const QStringList antes = linhas(seletorAntes(c.tipo == 2, c.dependentes), QString::fromUtf8(c.texto));
        EXPECT_EQ(chavesSeletor(*f.qry), antes) << c.texto << " " << c.dependentes;
        EXPECT_EQ(f.qry->isEmpty(), msgs.texts().contains("Nenhum Contrato foi localizado!")) << c.texto;
        msgs.clear();
        f.hide();   // closed before it goes, as the program's modal picker is
    }
}

// The key table follows the registry: holders and dependants that come, go or change, names and social
// names changed; after each step it holds what the links and names give.
TEST_F(BuscaContratos, NameKeysFollowTheRegistry)
{
    const QString difere = QStringLiteral(
        "select count(*) from ((select idContrato, idPessoa, tpVinculo, nmNome, nmSocial, nmExibido from cntNomeBusca"
        " except select V.idContrato, V.idPessoa, V.tpVinculo, N.nmNome, N.nmSocial, N.nmExibido from"
        " (select idContrato, idPessoa, 'T' as tpVinculo from cntContrato union all"
        "  select idContrato, idPessoa, 'D' from cntDependente) V join vwNomeBuscaPessoa N on N.idPessoa = V.idPessoa)"
        " union all"
        " (select V.idContrato, V.idPessoa, V.tpVinculo, N.nmNome, N.nmSocial, N.nmExibido from"
        " (select idContrato, idPessoa, 'T' as tpVinculo from cntContrato union all"
        "  select idContrato, idPessoa, 'D' from cntDependente) V join vwNomeBuscaPessoa N on N.idPessoa = V.idPessoa"
        " except select idContrato, idPessoa, tpVinculo, nmNome, nmSocial, nmExibido from cntNomeBusca)) X");
    const char *const passos[] = {
        "select 1",
        "update tbgPessoa set nmPessoa = 'ÉRICO NOVO' where idPessoa in (10001, 10300)",
        "update tbgPessoaFisica set dsNomeSocial = 'SOCIAL NOVO' where idPessoa = 10002",
        "update tbgPessoaFisica set dsNomeSocial = null where idPessoa = 10005",
        "update tbgPessoaFisica set dsNomeSocial = '' where idPessoa = 10003",
        "update cntContrato set idPessoa = 10270 where idContrato = 5010",
        "update cntContrato set dtAdesao = dtAdesao + interval '1 day' where idContrato < 5100",
        "delete from cntDependente where idContrato = 5001",
        "insert into cntDependente (idContrato, idPessoa, sqDependente) values (5002, 10001, 9), (5003, 10001, 9)",
        "update cntDependente set idPessoa = 10004 where idContrato = 5002 and idPessoa = 10001",
        "delete from cntContrato where idContrato = 5003",
        "delete from tbgPessoaFisica where idPessoa = 10300",
        "insert into tbgPessoaFisica (idPessoa, dsNomeSocial) values (10300, 'VOLTOU')",
    };
    for (const char *p : passos) {
        ownerConnection().exec(QString::fromUtf8(p));
        EXPECT_EQ(ownerValue(difere).toInt(), 0) << p;
    }
    EXPECT_EQ(ownerValue("select count(*) from cntNomeBusca where nmExibido like 'volt%'").toInt(), 1);
}

// The window's list reads its own columns; a row read whole (by key, when first asked for) carries the
// bank and the branch's rules as the functions give them.
TEST_F(BuscaContratos, RowColumnsAsTheFunctionsGiveThem)
{
    contrato::BuscaNome busca;
    busca.iniciaJanela(int(contrato::BuscaJanela::Associado), "a");
    while (busca.proximaPagina() > 0) {
    }
    QVariantMap params;
    db::Query lista;
    lista.setSQL(busca.sqlLista("CO.cdContrato", params));
    lista.bind(params);
    contrato::CompletaLinhasJanela(lista, int(contrato::BuscaJanela::Associado));
    lista.open();
    EXPECT_FALSE(lista.fieldNames().contains("idBancoContratoFilial", Qt::CaseInsensitive));
    auto *q = &lista;
    ASSERT_GT(q->recordCount(), 100);
    int conferidas = 0;
    for (q->first(); !q->eof(); q->next(), ++conferidas) {
        const QVariantMap id{{"id", q->value("idContrato")}};
        auto f = db::NovaQuery(
            "select fnRetornaBancoContrato(C.idContrato) as banco, fnFilialTemRegra(C.idFilial, 'CicloContrato4Anos') as ciclo,"
            " fnFilialTemRegra(C.idFilial, 'UsarEmpresaSolvina') as solvina,"
            " fnInicioCicloContrato(C.dtAdesao::date, fnFilialTemRegra(C.idFilial, 'CicloContrato4Anos'), current_date) as inicio"
            " from cntContrato C where C.idContrato = :id", nullptr, id);
        EXPECT_EQ(q->value("idBancoContratoFilial").toInt(), f->value("banco").toInt());
        EXPECT_EQ(q->value("flCicloContrato4Anos").toBool(), f->value("ciclo").toBool());
        EXPECT_EQ(q->value("flUsarEmpresaSolvina").toBool(), f->value("solvina").toBool());
        EXPECT_EQ(q->value("dtInicioCiclo").toDate(), f->value("inicio").toDate());
    }
    EXPECT_GT(conferidas, 100);
}

// The cycle start written into the list's statement gives what the function gives: adhesions on every
// day of six years (29 February included), with and without the four-year rule, on days before, on and
// after them.
TEST_F(BuscaContratos, CycleStartInTheStatementAsTheFunction)
{
    const QString expr = contrato::SqlInicioCiclo("A.d::date", "Q.q", "H.h");
    EXPECT_EQ(ownerValue("select count(*) from generate_series(date '2018-01-01', date '2023-12-31', interval '1 day') A(d)"
                         " cross join (values (true), (false), (null::boolean)) Q(q)"
                         " cross join (values (date '2018-06-30'), (date '2024-02-29'), (date '2026-03-01')) H(h)"
                         " where " + expr + " is distinct from fnInicioCicloContrato(A.d::date, Q.q, H.h)").toInt(), 0);
    EXPECT_EQ(ownerValue("select " + contrato::SqlInicioCiclo("null::date", "true", "current_date") + "::text").toString(),
              "1900-01-01");
}

// A contract without a residence street (or whose street has no neighbourhood) is found by every kind of
// the window, with its address empty, and opens in the window.
TEST_F(BuscaContratos, WindowFindsContractsWithoutResidenceStreet)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa, cdCPF, flPessoaFisica) values (19998, 'ZULMIRA SEM RUA', '98765432100', true);"
        "insert into tbgPessoaFisica (idPessoa, cdCPF) values (19998, '98765432100');"
        "insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (19997, 'ZULEICA DEPENDENTE', true);"
        "insert into tbgPessoaFisica (idPessoa) values (19997);"
        "insert into tbgLogradouro (idLogradouro, nmLogradouro) values (932, 'RUA SEM BAIRRO');"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo, idFilial, dtAdesao,"
        "                         idStatusAdimplenciaComercial)"
        "    values (5998, 99998, 19998, 1, 1, 801, '2021-01-01', 1);"
        "insert into cntContrato (idContrato, cdContrato, idPessoa, idStatus, idTipo, idFilial, idLogradouroReside,"
        "                         dtAdesao, idStatusAdimplenciaComercial)"
        "    values (5997, 99997, 19998, 1, 1, 801, 932, '2021-01-01', 1);"
        "insert into cntDependente (idContrato, idPessoa, sqDependente) values (5998, 19997, 1);");
    TfrmCadastroDeContrato f;
    f.resize(1000, 700);
    f.show();
    struct Caso { contrato::BuscaJanela tipo; const char *texto; QStringList contratos; };
    const Caso casos[] = {
        {contrato::BuscaJanela::Contrato, "99998", {"99998"}},
        {contrato::BuscaJanela::Associado, "zulmira", {"99997", "99998"}},
        {contrato::BuscaJanela::Dependente, "zuleica", {"99998"}},
        {contrato::BuscaJanela::CPFTitular, "98765432100", {"99997", "99998"}},
    };
    for (const Caso &c : casos) {
        f.cmbLocalizaPor->setCurrentIndex(int(c.tipo));
        f.EdtTextoLocaliza->setText(QString::fromUtf8(c.texto));
        f.BtnLocaliza->click();
        ASSERT_TRUE(f.QRY) << c.texto;
        QStringList achados;
        for (int i = 0; i < f.QRY->recordCount(); ++i)
            achados << f.QRY->cell(i, f.QRY->fieldIndex("cdContrato")).toString();
        achados.sort();
        EXPECT_EQ(achados, c.contratos) << c.texto;
    }
    // The contract opens with its address empty.
    f.cmbLocalizaPor->setCurrentIndex(int(contrato::BuscaJanela::Contrato));
    f.EdtTextoLocaliza->setText("99998");
    f.BtnLocaliza->click();
    ASSERT_EQ(f.QRY->recordCount(), 1);
    f.QRY->first();
    EXPECT_EQ(f.QRY->value("nmPessoa").toString(), QString("ZULMIRA SEM RUA"));
    EXPECT_TRUE(f.QRY->value("nmLogradouro").isNull());
    emit f.Lista->dbg->doubleClicked(f.Lista->dbg->model()->index(0, 0));
    EXPECT_EQ(f.ChaveID, 5998);
    EXPECT_EQ(f.PGC->currentIndex(), 1);
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
}

// The window's dependant list reads the dependants by their persons: a person who is a dependant in two
// contracts shows once per contract, and a link gone since its page was read leaves its row out.
TEST_F(BuscaContratos, DependantListShowsEachContractOfThePerson)
{
    sql("insert into tbgPessoa (idPessoa, nmPessoa, flPessoaFisica) values (19996, 'ZENOBIA DUPLA', true);"
        "insert into tbgPessoaFisica (idPessoa) values (19996);"
        "insert into cntDependente (idContrato, idPessoa, sqDependente) values (5001, 19996, 9), (5002, 19996, 9);");
    contrato::BuscaNome busca;
    busca.iniciaJanela(int(contrato::BuscaJanela::Dependente), "zenobia");
    ASSERT_EQ(busca.proximaPagina(), 2);
    auto lista = [&] {
        QVariantMap params;
        auto q = db::NovaQuery(busca.sqlLista("CO.cdContrato", params), nullptr, params);
        QStringList r;
        for (q->first(); !q->eof(); q->next())
            r << q->value("cdContrato").toString() + '/' + q->value("Dependente").toString();
        return r;
    };
    EXPECT_EQ(lista(), (QStringList{"89986/ZENOBIA DUPLA", "89993/ZENOBIA DUPLA"}));
    sql("delete from cntDependente where idContrato = 5002 and idPessoa = 19996");
    EXPECT_EQ(lista(), (QStringList{"89993/ZENOBIA DUPLA"}));
}

// The next page of the window's name kinds reads only its own keys and gives the rows shown back: for every
// column the list is ordered by, either way, the list after the second page holds exactly the rows the whole
// list of both pages' keys gives, in its order (columns with ties and with nulls among them), each once.
TEST_F(BuscaContratos, SecondPageKeepsTheListOrderOfEveryColumn)
{
    // Values the list's order travels as text: quotes, a backslash, a comma, braces and the word NULL.
    sql("insert into tbgLogradouro (idLogradouro, nmLogradouro, cdCEP, idBairro) values (932, 'AVENIDA B', '13010-001', 921),"
        " (933, 'RUA \"NULL\", 1\\2 {B}', '13010-002', 921);"
        "update cntContrato set idLogradouroReside = null where idContrato % 7 = 0;"
        "update cntContrato set idLogradouroReside = 932, nnEnderecoReside = null where idContrato % 7 = 3;"
        "update cntContrato set idLogradouroReside = 933, nnEnderecoReside = 'NULL' where idContrato % 7 = 5;"
        "insert into cntStatus (idStatus, nmStatus, flAtivo) values (2, 'SUSPENSO', true) on conflict do nothing;"
        "update cntContrato set idStatus = 2 where idContrato % 5 = 1;"
        "insert into TbgParentesco (idParentesco, dsParentesco) values (951, 'FILHO'), (952, 'CÔNJUGE');"
        "update cntDependente set idParentesco = 951 + idPessoa % 2 where idPessoa % 3 <> 0;");
    // The rows of a list with the columns `nomes`.
    const auto linhasDaLista = [](const db::Query &q, const QStringList &nomes) {
        QStringList r;
        for (int i = 0; i < q.recordCount(); ++i) {
            QStringList campos;
            for (const QString &c : nomes) {
                const QVariant v = q.cell(i, q.fieldIndex(c));
                campos << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            r << campos.join('|');
        }
        return r;
    };
    TfrmCadastroDeContrato f;
    f.resize(1000, 700);
    f.show();
    for (const auto &[tipo, texto] : {std::pair{1, "a"}, std::pair{2, "p"}}) {
        const bool dep = tipo == 2;
        const int colunas = dep ? 4 : 9;
        for (int coluna = 0; coluna < colunas; ++coluna) {
            for (const bool desce : {false, true}) {
                f.cmbLocalizaPor->setCurrentIndex(tipo);
                f.EdtTextoLocaliza->setText(texto);
                f.BtnLocaliza->click();
                ASSERT_EQ(f.QRY->recordCount(), 100);
                // The column's title orders the first page (a second click turns the order).
                do
                    emit f.Lista->dbg->horizontalHeader()->sectionClicked(coluna);
                while (f.Lista->Order.trimmed().endsWith(QLatin1String("DESC")) != desce);
                f.Lista->dbg->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
                const QString ordem = f.Lista->Order;
                SCOPED_TRACE(QStringLiteral("%1 %2").arg(texto, ordem).toStdString());
                // The whole list of the same two pages' keys, read at once.
                contrato::BuscaNome inteira;
                inteira.iniciaJanela(tipo, texto);
                inteira.proximaPagina();
                inteira.proximaPagina();
                QVariantMap params;
                auto q = db::NovaQuery(inteira.sqlLista(ordem, params), nullptr, params);
                const QStringList esperadas = linhasDaLista(*q, q->fieldNames());
                ASSERT_GT(esperadas.size(), 100);   // the second page holds rows
                EXPECT_EQ(QSet<QString>(esperadas.begin(), esperadas.end()).size(), esperadas.size());
                EXPECT_EQ(linhasDaLista(*f.QRY, q->fieldNames()), esperadas);
            }
        }
    }
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
}
